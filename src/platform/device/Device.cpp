/*
 * Answers what the game asks about its machine and keeps the changeable part in one DeviceState
 * per engine, reached through State(). Names, system and memory are read from the system on each
 * call, with a fallback when that fails, while reachability is simply the value last set. OpenURL
 * and ShowToast append to lists that can be read back, and OpenURL ends in a toast when no opener
 * took the address.
 */
#include "platform/device/Device.h"

#include "platform/core/Engine.h"
#include "platform/device/Host.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace rf {
namespace {

struct DeviceState : EngineModule {
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> opened;
    std::vector<Toast> toasts;
    bool openExternally = false;
};

DeviceState& State() { return Engine::Current().Service<DeviceState>(); }

bool PassableAddress(std::string_view address) {
    for (std::string_view scheme : {"https://", "http://", "market://"})
        if (address.starts_with(scheme)) return true;
    return false;
}

}  // namespace

NetworkReachability Device::internetReachability() { return State().reachability; }

void Device::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

std::string Device::deviceName() {
    // The zeroed buffer and the size less one keep a final zero byte, so a name cut short still
    // ends.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "desktop";
    return host;
}

std::string Device::deviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "PC";
    return std::string("PC ") + u.machine;
}

std::string Device::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

int Device::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, as the byte count can exceed a 32-bit long: 4194304 pages of
    // 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void Device::OpenURL(std::string_view address) {
    DeviceState& state = State();
    // Recorded before the check, so refused addresses are listed too.
    state.opened.emplace_back(address);
    if (!PassableAddress(address)) {
        Log::Warning("not opening \"{}\": only web and store addresses are opened", address);
        return;
    }
    Log::Info("open address: {}", address);
    // Where no browser opens, the player still learns where the link leads.
    if (!state.openExternally || !Host::OpenExternally(std::string(address)))
        ShowToast(std::string(address), true);
}

// The result points into the toast list, so it must not be kept across a ShowToast, which may move
// the storage.
const Toast* Device::currentToast() {
    const std::vector<Toast>& all = State().toasts;
    if (all.empty()) return nullptr;
    const Toast& last = all.back();
    const double age = Time::realtimeAsDouble() - last.shownAt;
    // A long toast shown at 10.0 is current up to, but not including, 13.5.
    return age >= 0.0 && age < (last.isLong ? Toast::kLongSeconds : Toast::kShortSeconds) ? &last : nullptr;
}

const std::vector<std::string>& Device::openedAddresses() { return State().opened; }

void Device::SetOpenExternally(bool open) { State().openExternally = open; }

void Device::ShowToast(std::string_view message, bool isLong) {
    State().toasts.push_back(Toast{std::string(message), isLong, Time::realtimeAsDouble()});
    Log::Info("toast: {}", message);
}

const std::vector<Toast>& Device::toasts() { return State().toasts; }

}  // namespace rf
