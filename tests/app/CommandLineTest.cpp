// The robotforms program as a player or a script runs it: separate processes that
// share a save folder.
#include "support/ProcessRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using rf::test::LastLineOf;
using rf::test::ProcessRun;
using rf::test::RunShell;

// Runs the program; `out` is what it prints on stdout.
ProcessRun Robotforms(const std::string& args) {
    // Errors are dropped so that they cannot mix with the JSON line. The arguments pass through a
    // shell, so the caller has to quote values with spaces.
    return RunShell(std::string(ROBOTFORMS_BINARY) + " " + args + " 2>/dev/null");
}

// Runs the program; `out` is what it prints on stderr.
ProcessRun RobotformsErr(const std::string& args) {
    // The order of the redirections matters: stderr is first pointed at the captured stream and
    // stdout is then sent away. The other way round both would be lost.
    return RunShell(std::string(ROBOTFORMS_BINARY) + " " + args + " 2>&1 >/dev/null");
}

class CommandLineTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The random suffix keeps tests that run at the same time out of each other's saves.
        dir = fs::temp_directory_path() / ("robotforms-cli-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string SaveDir() const { return "--save-dir '" + dir.string() + "'"; }
};

TEST_F(CommandLineTest, HeadlessRunEndsWithItsJsonSummaryAndRepeatsWithTheSeed) {
    const ProcessRun first = Robotforms("--headless --seconds 5 --seed 7 " + SaveDir());
    ASSERT_EQ(first.status, 0) << first.out;
    const auto summary = nlohmann::json::parse(LastLineOf(first.out));
    EXPECT_TRUE(summary.contains("scene"));
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 5.0);
    // 5 s at 60 frames a second.
    EXPECT_EQ(summary["frames"].get<int>(), 300);
    const ProcessRun second = Robotforms("--headless --seconds 5 --seed 7 " + SaveDir());
    // Both runs share one save folder, so equal lines also need the first run to leave nothing
    // behind that changes the second.
    EXPECT_EQ(LastLineOf(first.out), LastLineOf(second.out));
}

TEST_F(CommandLineTest, AnUnplayedFirstLevelRunsOutOfTimeAndChangesNoKey) {
    // The scene is asked for as Gameplay and reported as GamePlay: the case of the letters does
    // not matter.
    const ProcessRun run = Robotforms("--headless --scene Gameplay --seconds 1000 --seed 3 " + SaveDir());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto summary = nlohmann::json::parse(LastLineOf(run.out));
    EXPECT_EQ(summary["scene"], "GamePlay");
    EXPECT_EQ(summary["level"], 1);
    EXPECT_EQ(summary["outcome"], "time-up");
    EXPECT_EQ(summary["time_left"].get<double>(), 0.0) << "the time left never reads below 0";
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 1000.0) << "without --stop-at-end";
    EXPECT_EQ(Robotforms("store list " + SaveDir()).out, "");
}

TEST_F(CommandLineTest, StopAtEndEndsTheRunInTheFrameTheLevelIsOver) {
    const ProcessRun run =
        Robotforms("--headless --scene GamePlay --seconds 1000 --stop-at-end --seed 3 " + SaveDir());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto summary = nlohmann::json::parse(LastLineOf(run.out));
    EXPECT_EQ(summary["outcome"], "time-up");
    EXPECT_EQ(summary["time_left"].get<double>(), 0.0);
    // The level allows 180 s, so the run cannot end sooner; the upper bound leaves some seconds
    // for the start and still catches a run that ignored the option and went on to 1000.
    EXPECT_GE(summary["seconds"].get<double>(), 180.0);
    EXPECT_LT(summary["seconds"].get<double>(), 200.0);
    // Times print to the millisecond, health to the hundredth.
    for (const char* key : {"seconds", "game_seconds", "time_left"}) {
        const double value = summary[key].get<double>();
        // A value with more than three decimals changes under this rounding: 12.3456 would become
        // 12.346 and differ.
        EXPECT_DOUBLE_EQ(value, std::round(value * 1000.0) / 1000.0) << key;
    }
    EXPECT_DOUBLE_EQ(summary["health"].get<double>(),
                     std::round(summary["health"].get<double>() * 100.0) / 100.0);
}

TEST_F(CommandLineTest, ARunOfNoSecondsReportsTheLevelAsItStarts) {
    const ProcessRun run = Robotforms("--headless --scene GamePlay --seconds 0 " + SaveDir());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto summary = nlohmann::json::parse(LastLineOf(run.out));
    // No frame has run, so the clock of the level still shows its full 180 s.
    EXPECT_EQ(summary["frames"], 0);
    EXPECT_EQ(summary["target"], 1000);
    EXPECT_EQ(summary["time_left"].get<double>(), 180.0);
    EXPECT_EQ(summary["outcome"], "playing");
}

TEST_F(CommandLineTest, ATerminatedRunStillPrintsItsLineAndClosesTheSave) {
    const std::string command = std::string(ROBOTFORMS_BINARY) +
                                " --headless --scene GamePlay --seconds 80000 " + SaveDir() +
                                " 2>/dev/null";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // A plain fork instead of RunShell, because the test needs the process id to send a signal
    // while the run goes on.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        // The exec inside the command replaces the shell, so child is the id of the program
        // itself; otherwise the signal would stop only the shell.
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        // Reached only when the exec fails; _exit leaves without running the test program's own
        // clean-up in the child.
        _exit(127);
    }
    // The parent must give up its writing end, or the read loop below would never see the end of
    // the stream.
    close(out[1]);
    // The save is opened after the signals are taken over: then the run is under way.
    for (int i = 0; i < 400 && !fs::exists(dir / "save.db"); ++i) usleep(50'000);
    usleep(100'000);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    std::string text;
    char buffer[4096];
    // Reads until the program closes its output, and before waitpid, so that a full pipe cannot
    // leave both processes waiting for each other.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping";
    // 128 + 15, the number of SIGTERM, as a shell would report it.
    EXPECT_EQ(WEXITSTATUS(status), 143);
    const auto summary = nlohmann::json::parse(LastLineOf(text));
    EXPECT_EQ(summary["stopped_by"], "SIGTERM");
    EXPECT_LT(summary["seconds"].get<double>(), 80000.0);
    EXPECT_FALSE(fs::exists(dir / "save.db-wal")) << "the store was closed cleanly";
}

TEST_F(CommandLineTest, StoreValuesRoundTripBetweenProcesses) {
    struct Case {
        const char* set;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"set totalGolds 1500 int", "totalGolds", "1500"},
        {"set slidevalue 0.25 float", "slidevalue", "0.25"},
        {"set LastRewardTime '2026-12-22T20:00:00.0000000+00:00' text", "LastRewardTime",
         "2026-12-22T20:00:00.0000000+00:00"},
    };
    for (const Case& c : cases) {
        // Options may stand before or after the subcommand.
        ASSERT_EQ(Robotforms(SaveDir() + " store " + c.set).status, 0) << c.set;
        const ProcessRun got = Robotforms("store get " + std::string(c.key) + " " + SaveDir());
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, std::string(c.expected) + "\n");
    }
    // A key that is absent gives exit code 1, whether it was never set or has been deleted.
    EXPECT_EQ(Robotforms("store get NoSuchKey " + SaveDir()).status, 1);
    EXPECT_EQ(Robotforms("store delete totalGolds " + SaveDir()).status, 0);
    EXPECT_EQ(Robotforms("store get totalGolds " + SaveDir()).status, 1);
}

TEST_F(CommandLineTest, BadArgumentsAreOneLineUsageErrors) {
    const std::string cases[] = {
        "--seconds soon",
        "--no-such-flag",
        "--bogus",
        "--seconds -1",
        "--seconds 1e308",  // more frames than a run can count
        "--seconds 100000",  // more than a day, without --stop-at-end
        "--save-dir ''",     // would quietly be the player's real save
        "--scene ''",
        "store list --save-dir ''",
        // Within a store command these would be taken for the value, or obeyed instead of it.
        "store set note --help",
        "store set note -h",
        "store set note --version",
        "store get --help",
        "--autoplay-levels 0",
        "--autoplay-mode sky",
        "--autoplay-mode air:3",
        "--autoplay-level 20",
        "--replay run.txt --autoplay",  // a replay plays its own input
        "--record same.txt --replay same.txt",
    };
    // None of these names the test's save folder, so a new case must be one the program refuses;
    // an accepted one would run on the default save.
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const ProcessRun run = RobotformsErr(args);
        // 2 stands for wrong usage, apart from the 1 of a command that failed.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find("see robotforms --help"), std::string::npos) << run.out;
    }
    const ProcessRun unknown = RobotformsErr("--headless --scene Nowhere --seconds 1 " + SaveDir());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("GamePlay"), std::string::npos) << "the error lists the scenes";
}

TEST_F(CommandLineTest, HelpAndVersionSayWhatANewUserNeeds) {
    const ProcessRun help = Robotforms("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"--save-dir", "~/.local/share/robotforms", "GamePlay", "MainMenu",
                             "The game starts in", "store list", "Exit codes"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const ProcessRun version = Robotforms("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(version.out.rfind("robotforms ", 0), 0u) << version.out;
}

TEST_F(CommandLineTest, AValueThatStartsWithADashGoesAfterTwoDashes) {
    EXPECT_EQ(RobotformsErr("store set note --help " + SaveDir()).status, 2);
    EXPECT_EQ(Robotforms("store list " + SaveDir()).out, "") << "nothing was stored";
    // The save option stands in front, since whatever follows the two dashes is taken as a value.
    ASSERT_EQ(Robotforms(SaveDir() + " store set note -- --help").status, 0);
    EXPECT_EQ(Robotforms("store get note " + SaveDir()).out, "--help\n");
}

// Another process that holds the save's open lock and never lets go.
class StuckOpener {
  public:
    // O_CREAT is needed because the game has not made the file yet. O_CLOEXEC closes the
    // descriptor in a program started by the test; an inherited copy would otherwise share the
    // lock.
    explicit StuckOpener(const fs::path& dir)
        : fd_(open((dir / "save.db.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        flock(fd_, LOCK_EX);
    }
    // Closing the last descriptor of the open file releases the lock.
    ~StuckOpener() { close(fd_); }

  private:
    int fd_;
};

TEST_F(CommandLineTest, AStartHeldUpByAStuckProcessPlaysUnsavedWithALine) {
    StuckOpener stuck(dir);
    const ProcessRun run = RobotformsErr("--headless --seconds 0 " + SaveDir());
    // A save that cannot be locked is not an error: the run still ends with 0, and the message
    // goes to stderr.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("held by another process of the game"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("without saving"), std::string::npos) << run.out;
}

TEST_F(CommandLineTest, ASignalStopsTheProgramBeforeItsFirstFrame) {
    StuckOpener stuck(dir);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        const std::string command = std::string("exec ") + ROBOTFORMS_BINARY +
                                    " --headless --seconds 1 --save-dir '" + dir.string() + "'";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    // Once the program holds the lock file open it waits for the lock, long before its
    // first frame (and it has taken over the signals, its first act).
    auto waiting = [&] {
        std::error_code ec;
        const std::string proc = "/proc/" + std::to_string(child);
        // Before the exec the child still holds the test's own descriptor of the file.
        std::ifstream cmdline(proc + "/cmdline");
        const std::string words{std::istreambuf_iterator<char>(cmdline), {}};
        // The shell's command line holds this option too, but by then its exec has closed the
        // inherited descriptor, so an open lock file below means the program itself.
        if (words.find("--save-dir") == std::string::npos) return false;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec))
            if (fs::read_symlink(fd.path(), ec).filename() == "save.db.lock") return true;
        return false;
    };
    // Up to 600 * 50 ms = 30 s; the assertion after it turns a time-out into a failure before any
    // signal is sent.
    for (int i = 0; i < 600 && !waiting(); ++i) usleep(50'000);
    ASSERT_TRUE(waiting());
    ASSERT_EQ(kill(child, SIGTERM), 0);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_NE(text.find("stopped by a signal before the game began"), std::string::npos) << text;
}

TEST_F(CommandLineTest, StoreCommandsOnASaveFolderThatIsAFileFail) {
    const fs::path file = dir / "not-a-folder";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // program starts.
    std::ofstream(file) << "x";
    for (const char* command : {"store list", "store get mode", "store set mode 1"}) {
        const ProcessRun run = RobotformsErr(std::string(command) + " --save-dir '" + file.string() + "'");
        // The arguments are well formed, so this is a failure (1) and not a usage error (2).
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.out.find("cannot open the save"), std::string::npos) << run.out;
    }
}

}  // namespace
