// The autopilot playing the shipped game as a separate process, as a player's
// machine runs it: through the menus into a level, on the highway, in free mode; and
// a recorded run played back to the same end.
#include "support/CaseName.h"
#include "support/ProcessRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using rf::test::LastLineOf;
using rf::test::ProcessRun;
using rf::test::RunShell;

class AutopilotTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("robotforms-autopilot-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game on save folder `save` ("a" or "b"); stdout only, or stdout and stderr.
    ProcessRun Game(const std::string& args, const std::string& save = "a", bool withErrors = false) const {
        return RunShell(std::string(ROBOTFORMS_BINARY) + " " + args + " --save-dir '" + (dir / save).string() + "'" +
                   (withErrors ? " 2>&1" : " 2>/dev/null"));
    }
    int StoredInt(const std::string& key, const std::string& save = "a") const {
        const ProcessRun run = Game("store get " + key, save);
        return run.status == 0 ? std::stoi(run.out) : 0;
    }
    nlohmann::json Summary(const ProcessRun& run) const {
        EXPECT_EQ(run.status, 0) << run.out;
        return nlohmann::json::parse(LastLineOf(run.out), nullptr, false);
    }
};

struct FirstLevelCase {
    std::string name;
    std::string mode;
    std::string unlockKey;
};

class AutopilotFirstLevel : public AutopilotTest, public ::testing::WithParamInterface<FirstLevelCase> {};

// From a fresh save: start-up, consent, the daily reward, the menu, and level 1 won
// in its time; the store then has level 2 open and the level's points as coins.
TEST_P(AutopilotFirstLevel, WinsItFromAFreshSaveAndTheStoreShowsTheUnlockAndTheCoins) {
    const ProcessRun run =
        Game("--headless --autoplay --autoplay-mode " + GetParam().mode + " --seconds 900 --stop-at-end --seed 11");
    const nlohmann::json summary = Summary(run);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["outcome"], "won") << run.out;
    EXPECT_GT(summary["time_left"].get<double>(), 0.0);
    for (const char* scene : {"autopilot: scene Startup", "autopilot: scene Consent", "autopilot: scene MainMenu",
                              "autopilot: scene GamePlay"})
        EXPECT_NE(run.out.find(scene), std::string::npos) << scene;
    EXPECT_EQ(StoredInt(GetParam().unlockKey), 1);
    EXPECT_GE(StoredInt("totalGolds"), summary["points"].get<int>());
    EXPECT_EQ(StoredInt("totalGolds"), summary["coins"].get<int>());
}

INSTANTIATE_TEST_SUITE_P(Modes, AutopilotFirstLevel,
                         ::testing::Values(FirstLevelCase{"Classic", "classic", "UnlockedLevels"},
                                           FirstLevelCase{"Advanced", "advanced", "UnlockedLevels_Advanced"}),
                         [](const auto& info) { return rf::test::CaseName(info.param.name); });

// A level the save has not unlocked cannot be pressed: the autopilot says so once and
// plays the highest one that is, instead of going round the menus.
TEST_F(AutopilotTest, ALockedLevelAskedForIsSaidAndTheHighestUnlockedPlayed) {
    const ProcessRun run = Game(
        "--headless --autoplay --autoplay-mode air --autoplay-level 3 --seconds 900 --stop-at-end "
        "--seed 11");
    const nlohmann::json summary = Summary(run);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary["level"], 1) << run.out;
    EXPECT_EQ(summary["outcome"], "won") << run.out;
    const std::string said = "autopilot: level 3 is not unlocked in this save; playing level 1";
    const size_t first = run.out.find(said);
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(said, first + 1), std::string::npos) << "said more than once";
}

TEST_F(AutopilotTest, FinishesOrCrashesOutOfAHighwayRunAndGetsItsTwoHundred) {
    const ProcessRun run = Game("--headless --autoplay --autoplay-levels 1 --scene HighwaySunny --seconds 600 --seed 4");
    const nlohmann::json summary = Summary(run);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_TRUE(summary["race"] == "crashed" || summary["race"] == "finished") << run.out;
    EXPECT_NE(run.out.find("autopilot: level "), std::string::npos);
    EXPECT_EQ(StoredInt("totalGolds"), 200);
}

TEST_F(AutopilotTest, PlaysFreeModeForSixMinutesWithoutACrash) {
    ASSERT_EQ(Game("store set mode 4").status, 0);
    const nlohmann::json summary = Summary(Game("--headless --autoplay --scene GamePlay --seconds 360 --seed 2"));
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["mode"], 4);
    EXPECT_EQ(summary["outcome"], "playing");
    EXPECT_GT(summary["points"].get<int>(), 0);
}

TEST_F(AutopilotTest, PlaysLevelsInARowWithALineEach) {
    const ProcessRun run = Game("--headless --autoplay --autoplay-levels 2 --scene GamePlay --seed 6");
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    int levels = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("autopilot: level ")) {
            const auto report = nlohmann::json::parse(line.substr(17), nullptr, false);
            ASSERT_TRUE(report.is_object()) << line;
            EXPECT_EQ(report["played"], ++levels);
            EXPECT_TRUE(report.contains("outcome") && report.contains("shots") && report.contains("health"));
        }
    EXPECT_EQ(levels, 2);
}

// The same seed and the same input give the same run: the recording of an autopilot
// run, played back on another fresh save, ends in the same line and the same store.
TEST_F(AutopilotTest, ARecordedRunReplaysToTheSameLineAndTheSameStore) {
    const std::string file = (dir / "run.txt").string();
    const ProcessRun recorded =
        Game("--headless --autoplay --scene GamePlay --seconds 90 --seed 21 --record '" + file + "'");
    ASSERT_EQ(recorded.status, 0);
    const ProcessRun replayed = Game("--headless --replay '" + file + "'", "b");
    ASSERT_EQ(replayed.status, 0);
    EXPECT_EQ(LastLineOf(recorded.out), LastLineOf(replayed.out));
    EXPECT_GT(Summary(replayed)["coins"].get<int>(), 0);  // the run played: enemies fell
    EXPECT_EQ(Game("store list", "a").out, Game("store list", "b").out);

    // Made by another build: said so, and played all the same.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    const size_t build = body.find("build ");
    body.replace(build, body.find('\n', build) - build, "build robotforms 0.0.1 (commit 0000000)");
    std::ofstream(file, std::ios::trunc) << body;
    fs::remove_all(dir / "b");
    fs::create_directories(dir / "b");
    const ProcessRun other = Game("--headless --replay '" + file + "'", "b", true);
    EXPECT_NE(other.out.find("was made by robotforms 0.0.1"), std::string::npos) << other.out;
    EXPECT_EQ(LastLineOf(recorded.out), LastLineOf(other.out));
}

struct BadRecordingCase {
    std::string name;
    std::string text;
    std::string says;
};

class AutopilotBadRecording : public AutopilotTest, public ::testing::WithParamInterface<BadRecordingCase> {};

TEST_P(AutopilotBadRecording, IsRefusedWithTheLineNamed) {
    const fs::path file = dir / "bad.txt";
    std::ofstream(file) << GetParam().text;
    const ProcessRun run = Game("--headless --replay '" + file.string() + "'", "a", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(GetParam().says), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutopilotBadRecording,
    ::testing::Values(
        BadRecordingCase{"NotARecording", "hello\n", "line 1: not a robotforms input recording"},
        BadRecordingCase{"UnknownKey", "robotforms-input 1\nseed 1\nf\nk+ Banana\nend\n", "line 4: an unknown key"},
        BadRecordingCase{"InputBeforeAFrame", "robotforms-input 1\nk+ W\nend\n", "line 2: input before the first frame"},
        BadRecordingCase{"BadSeed", "robotforms-input 1\nseed -4\nend\n", "line 2: the seed is not a whole number"},
        BadRecordingCase{"BadMouseButton", "robotforms-input 1\nf\nm+ 7\nend\n", "line 3: a mouse button is not 0 to 2"}),
    [](const auto& info) { return rf::test::CaseName(info.param.name); });

}  // namespace
