/*
 * Runs the store command inside the test process against a throwaway save folder and checks its
 * exit code, output and error text. Arguments go to RunStoreCommand with string streams in place
 * of the terminal, while OpenSave reaches the same save file through KeyValueStore, so a test can
 * write by one route and read by the other. The tests expect 0 for success, 1 for a missing key or
 * a save that cannot be read or opened, and 2 for refused arguments. The fixture silences the log
 * for as long as it lives.
 */
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <unistd.h>

namespace rf {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Result {
    // Starts at a value that no test expects, so a Result nobody filled in cannot pass for a
    // success.
    int code = -1;
    std::string out;
    std::string err;
};

class StoreCommandTest : public ::testing::Test {
  protected:
    // Only the path is made here, not the folder: a test that puts raw files in it first has to
    // create it. The process id and random number keep test processes running side by side out of
    // each other's saves.
    StoreCommandTest()
        : dir_(fs::temp_directory_path() /
               fmt::format("rf-storecmd-{}-{}", getpid(), std::random_device{}())) {
        previousSink_ = Log::SetSink([](LogLevel, std::string_view) {});
        Log::SetEchoToStderr(false);
    }
    ~StoreCommandTest() override {
        Log::SetSink(std::move(previousSink_));
        Log::SetEchoToStderr(true);
        // The error_code overload reports a failed removal through ec instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Result Run(const std::vector<std::string>& args) { return RunIn(dir_, args); }
    // Takes the folder as an argument so that a test can aim the command at a missing or unusable
    // one instead of dir_.
    static Result RunIn(const fs::path& saveDir, const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        Result result;
        result.code = RunStoreCommand(args, saveDir, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    std::unique_ptr<KeyValueStore> OpenSave() const {
        return KeyValueStore::OpenFile(dir_ / KeyValueStore::kSaveFileName);
    }

    fs::path dir_;
    Log::Sink previousSink_;
};

struct SetCase {
    std::vector<std::string> typeArg;  // Empty: let the command choose.
    std::string value;
    std::string type;
    std::string printed;
};

// All cases write the same key, so the exact one-line listing also shows that a set replaces the
// earlier value together with its type. With no type given, "1e3" reads as a float and prints as
// 1000, while " 5" stays text because of its leading space.
TEST_F(StoreCommandTest, SetStoresTheTypeAskedForOrTheOneTheValueReadsAs) {
    const std::vector<SetCase> cases = {
        {{}, "42", "int", "42"},
        {{}, "-7", "int", "-7"},
        {{"float"},
         "2147483648",
         "float",
         "2147483600"},  // One past the int range; shortest float digits.
        {{}, "1.5", "float", "1.5"},
        {{}, "0.1", "float", "0.1"},
        {{}, "1e3", "float", "1000"},
        {{}, "abc", "text", "abc"},
        {{}, "12abc", "text", "12abc"},
        {{}, " 5", "text", " 5"},
        {{}, "inf", "text", "inf"},
        {{}, "", "text", ""},
        {{"text"}, "5", "text", "5"},
        {{"float"}, "5", "float", "5"},
        {{"int"}, "-2147483648", "int", "-2147483648"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.value + " " + (c.typeArg.empty() ? "" : c.typeArg[0]));
        std::vector<std::string> args = {"set", "k", c.value};
        args.insert(args.end(), c.typeArg.begin(), c.typeArg.end());
        const Result set = Run(args);
        EXPECT_EQ(set.code, 0) << set.err;
        const Result get = Run({"get", "k"});
        EXPECT_EQ(get.code, 0);
        EXPECT_EQ(get.out, c.printed + "\n");
        EXPECT_EQ(Run({"list"}).out, "k\t" + c.type + "\t" + c.printed + "\n");
    }
}

TEST_F(StoreCommandTest, PrintedFloatsReadBackToTheSameFloat) {
    // These are values that careless printing would change: 1/3 has no finite decimal form,
    // 16777217 already rounds to 16777216 in a float's 24 significant bits, and 1e-45f becomes the
    // smallest positive float.
    for (float value : {0.1f, 1.f / 3.f, 16777217.f, 1e-45f, std::numeric_limits<float>::max()}) {
        auto store = OpenSave();
        store->SetFloat("slidevalue", value);
        const Result get = Run({"get", "slidevalue"});
        ASSERT_EQ(get.code, 0);
        // Drops the newline that get prints after the value. The type is named because bare digits
        // such as 16777216 would otherwise be stored as an int.
        ASSERT_EQ(Run({"set", "copy", get.out.substr(0, get.out.size() - 1), "float"}).code, 0);
        EXPECT_EQ(store->GetFloat("copy"), value) << get.out;
    }
}

TEST_F(StoreCommandTest, UsageErrorsExitWithTwoAndChangeNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"delete"},
        {"set", "k"},
        {"set", "k", "1", "int", "extra"},
        {"set", "k", "1", "bool"},
        {"set", "k", "1.5", "int"},
        {"set", "k", "2147483648", "int"},
        {"set", "k", "abc", "float"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(args, " ")));
        const Result result = Run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, HasSubstr("usage:"));
        EXPECT_EQ(result.out, "");
    }
    // Several cases name a valid key before the bad part, so an empty listing shows that none of
    // them got as far as writing.
    EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(StoreCommandTest, ValuesTheGameCannotHoldAreRefusedInOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"set", "k", "99999999999"},  // a whole number is never quietly stored as a float
        {"set", "k", "-2147483649"},
        {"set", "k", "inf", "float"},
        {"set", "k", "nan", "float"},
        {"set", "", "1"},
        {"get", ""},
        {"delete", ""},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(args, " ")));
        const Result result = Run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, ::testing::StartsWith("robotforms store: "));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(StoreCommandTest, ReadingADamagedSaveReportsItAndRepairMovesItAside) {
    {
        // This store has to close before the file is read below: SQLite may hold recent writes in
        // a separate journal until the last connection ends.
        auto store = OpenSave();
        store->SetInt("CurrentLevel", 6);
        for (int i = 0; i < 100; ++i) store->SetString(fmt::format("zfill{:03}", i), "filler");
    }
    const fs::path save = dir_ / KeyValueStore::kSaveFileName;
    std::string bytes;
    {
        std::ifstream in(save, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bytes.resize(bytes.size() - 1536);  // cut short, as by a full disk
    std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;

    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list"}, {"get", "CurrentLevel"}}) {
        const Result read = Run(args);
        EXPECT_EQ(read.code, 1);
        EXPECT_THAT(read.err, HasSubstr("damaged save"));
        EXPECT_THAT(read.err, HasSubstr("robotforms store repair"));
        // A missing key also exits with 1, so only the message can show that the damage was not
        // mistaken for an absent entry.
        EXPECT_THAT(read.err, Not(HasSubstr("no key")));
    }
    EXPECT_EQ(fs::file_size(save), bytes.size()) << "a read never moves the player's file";

    EXPECT_EQ(Run({"repair"}).code, 0);
    // An SQLite file is a whole number of pages, and 1536 bytes is one and a half pages of 1024.
    // The cut file therefore ends in half a page, a size that a rebuilt save cannot have by
    // chance.
    EXPECT_NE(fs::file_size(save), bytes.size());
    EXPECT_EQ(Run({"get", "CurrentLevel"}).out, "6\n") << "repair keeps what can be read";
}

TEST_F(StoreCommandTest, ASaveFolderThatCannotBeUsedFailsEveryCommand) {
    fs::create_directories(dir_);
    // A plain file used as a folder fails for every user, even root, whom permission bits would
    // not stop.
    std::ofstream(dir_ / "blocker") << "a file where the save folder should be";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"get", "mode"}, {"delete", "mode"}, {"set", "mode", "1"}, {"repair"}}) {
        SCOPED_TRACE(args[0]);
        const Result result = RunIn(dir_ / "blocker", args);
        EXPECT_EQ(result.code, 1);
        EXPECT_THAT(result.err, HasSubstr("cannot open the save"));
        EXPECT_THAT(result.err, Not(HasSubstr("no key")));
    }
}

TEST_F(StoreCommandTest, MissingKeysExitWithOneAndAMessage) {
    ASSERT_EQ(Run({"set", "totalGolds", "300"}).code, 0);
    // Differs from the stored key only in the case of one letter, so this also pins down that keys
    // are case-sensitive.
    const Result get = Run({"get", "totalgolds"});
    EXPECT_EQ(get.code, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_THAT(get.err, HasSubstr("no key 'totalgolds'"));
    EXPECT_EQ(Run({"delete", "nothing"}).code, 1);

    EXPECT_EQ(Run({"delete", "totalGolds"}).code, 0);
    EXPECT_EQ(Run({"get", "totalGolds"}).code, 1);
}

// Tabs separate the columns and newlines the entries, so either one inside a value must be escaped
// or it would read as another column or entry. Backslashes are doubled to keep a literal one apart
// from an escape. Keys sort by byte value, which puts "C" (0x43) before "a" (0x61).
TEST_F(StoreCommandTest, ListPrintsOneEscapedLinePerEntrySortedByKey) {
    auto store = OpenSave();
    store->SetInt("b", 2);
    store->SetString("a", "two\twords\nand a line");
    store->SetFloat("C", 0.5f);
    store->SetString("back\\slash", "x");
    // Control bytes that would clear the player's terminal or ring its bell.
    store->SetString("esc\x1b[2J\x07", "\x7f");
    const Result list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out,
              "C\tfloat\t0.5\n"
              "a\ttext\ttwo\\twords\\nand a line\n"
              "b\tint\t2\n"
              "back\\\\slash\ttext\tx\n"
              "esc\\x1b[2J\\x07\ttext\t\\x7f\n");
}

TEST_F(StoreCommandTest, TheCommandAndARunningGameShareTheSave) {
    auto game = OpenSave();
    game->SetInt("totalGolds", 300);
    EXPECT_EQ(Run({"get", "totalGolds"}).out, "300\n");
    ASSERT_EQ(Run({"set", "totalGolds", "-200"}).code, 0);
    // The game's store has been open since before the command wrote, so it must pick up the new
    // value without being reopened.
    EXPECT_EQ(game->GetInt("totalGolds"), -200);
}

TEST_F(StoreCommandTest, ReadingAMissingSaveCreatesNothing) {
    const fs::path missing = dir_ / "no such folder";
    EXPECT_EQ(RunIn(missing, {"list"}).code, 0);
    EXPECT_EQ(RunIn(missing, {"get", "mode"}).code, 1);
    EXPECT_EQ(RunIn(missing, {"delete", "mode"}).code, 1);
    // Has to come before the set below, which does create the folder.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(RunIn(missing, {"set", "mode", "2"}).code, 0);
    EXPECT_EQ(RunIn(missing, {"get", "mode"}).out, "2\n");
}

}  // namespace
}  // namespace rf
