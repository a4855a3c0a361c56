#include "app/StopSignal.h"

#include <csignal>
#include <unistd.h>

namespace rf {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t watched = 0;

volatile std::sig_atomic_t saveOpened = 0;

// Until the save is open nothing reads the request (the open may wait for another
// process, or a `store` command runs): the program is given a few seconds to get
// past the open, and is otherwise stopped where it stands (what it has saved is safe
// against a kill at any moment). After the open, the frame loop sees the request.
constexpr unsigned kSecondsToOpenTheSave = 3;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
    if (watched == 0 && saveOpened == 0) alarm(kSecondsToOpenTheSave);
}

extern "C" void OnFirstFrameLate(int) {
    if (watched != 0 || saveOpened != 0) return;
    static constexpr char kLine[] = "robotforms: stopped by a signal before the game began\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    _exit(128 + stopSignal);
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction late {};
    late.sa_handler = OnFirstFrameLate;
    sigemptyset(&late.sa_mask);
    sigaction(SIGALRM, &late, nullptr);
}

void MarkSaveOpened() { saveOpened = 1; }

int StopSignal() {
    watched = 1;
    return stopSignal;
}

}  // namespace rf
