// The robotforms program as a player or a script runs it: separate processes that
// share a save folder.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int status;
    std::string out;
};

ProcessRun Robotforms(const std::string& args) {
    const std::string command = std::string(ROBOTFORMS_BINARY) + " " + args + " 2>/dev/null";
    ProcessRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const size_t cut = trimmed.rfind('\n');
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

class CommandLineTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("robotforms-cli-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string SaveDir() const { return "--save-dir '" + dir.string() + "'"; }
};

TEST_F(CommandLineTest, HeadlessRunEndsWithItsJsonSummaryAndRepeatsWithTheSeed) {
    const ProcessRun first = Robotforms("--headless --seconds 5 --seed 7 " + SaveDir());
    ASSERT_EQ(first.status, 0) << first.out;
    const auto summary = nlohmann::json::parse(LastLine(first.out));
    EXPECT_TRUE(summary.contains("scene"));
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 5.0);
    EXPECT_EQ(summary["frames"].get<int>(), 300);
    const ProcessRun second = Robotforms("--headless --seconds 5 --seed 7 " + SaveDir());
    EXPECT_EQ(LastLine(first.out), LastLine(second.out));
}

TEST_F(CommandLineTest, AnUnplayedFirstLevelRunsOutOfTimeAndChangesNoKey) {
    const ProcessRun run = Robotforms("--headless --scene Gameplay --seconds 1000 --seed 3 " + SaveDir());
    ASSERT_EQ(run.status, 0) << run.out;
    const auto summary = nlohmann::json::parse(LastLine(run.out));
    EXPECT_EQ(summary["scene"], "GamePlay");
    EXPECT_EQ(summary["level"], 1);
    EXPECT_EQ(summary["outcome"], "time-up");
    EXPECT_LE(summary["time_left"].get<double>(), 0.0);
    EXPECT_EQ(Robotforms("store list " + SaveDir()).out, "");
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
    EXPECT_EQ(Robotforms("store get NoSuchKey " + SaveDir()).status, 1);
    EXPECT_EQ(Robotforms("store delete totalGolds " + SaveDir()).status, 0);
    EXPECT_EQ(Robotforms("store get totalGolds " + SaveDir()).status, 1);
}

TEST_F(CommandLineTest, BadArgumentsAreUsageErrors) {
    EXPECT_EQ(Robotforms("--seconds soon").status, 2);
    EXPECT_EQ(Robotforms("--no-such-flag").status, 2);
    EXPECT_EQ(Robotforms("--headless --scene Nowhere --seconds 1 " + SaveDir()).status, 2);
}

}  // namespace
