/*
 * Exercises a typed key-value store kept in one file: values by type, deletion, two stores open at
 * once, a killed writer, damaged or unusable save paths, and the default folder. Most tests open a
 * store on a path in the fixture's temporary folder, write through it, then open the same path
 * again to see what the file kept. The fixture also captures the log, so a test checks how many
 * lines were said as well as which values came back. The damaged saves are built by a table of
 * functions that run before the store first opens the path.
 */
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreTestKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace rf {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ValueType = KeyValueStore::ValueType;
using namespace storetest;

// GoogleTest builds a new fixture object for each test, so no save or log line carries over from
// one test to the next. Stores held as locals in a test body are destroyed before these members.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    fs::path SaveFile() const { return dir_.Path() / KeyValueStore::kSaveFileName; }
    // Each call opens a further store on the same path; the tests use this both to reopen a save
    // and to hold two stores at once.
    std::unique_ptr<KeyValueStore> Open() const { return KeyValueStore::OpenFile(SaveFile()); }

    TempDir dir_;
    LogCapture log_;
};

using Value = std::variant<int, float, std::string>;

struct RoundTrip {
    std::string key;
    // The order of the alternatives in Value matters: its index (0 int, 1 float, 2 text) is cast
    // to ValueType when listed entries are compared.
    Value value;
};

// Reads the key with the getter that matches the alternative held. The defaults 12345 and
// "default" are not values of any case, so an absent key fails the comparison instead of passing
// by luck.
void ExpectHolds(const KeyValueStore& store, const RoundTrip& c) {
    SCOPED_TRACE(c.key);
    if (const int* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(store.GetInt(c.key, 12345), *i);
    } else if (const float* f = std::get_if<float>(&c.value)) {
        const float read = store.GetFloat(c.key, 12345.f);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a perfect round trip.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(read, *f);
            // -0.0f == 0.0f holds, so only the sign bit shows whether negative zero kept its sign.
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        }
    } else {
        EXPECT_EQ(store.GetString(c.key, "default"), std::get<std::string>(c.value));
    }
}

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsAndSurvivesAReopen) {
    // The values sit at the edges of each type. The explicit length 3 in the nul case keeps the
    // bytes after the nul, which a plain C string would drop.
    const std::vector<RoundTrip> cases = {
        {"int zero", 0},
        {"int minus one", -1},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"text empty", std::string()},
        {"text unicode", std::string("ロボット ✓ \xF0\x9F\xA4\x96")},
        {"text with nul", std::string("a\0b", 3)},
        {"text that looks like a number", std::string("12")},
        {"text long", std::string(200'000, 'x')},
    };
    {
        // This store closes at the end of the block, so the second round of checks reads what the
        // file kept.
        auto store = Open();
        for (const RoundTrip& c : cases) {
            if (const int* i = std::get_if<int>(&c.value)) {
                EXPECT_TRUE(store->SetInt(c.key, *i));
            } else if (const float* f = std::get_if<float>(&c.value)) {
                EXPECT_TRUE(store->SetFloat(c.key, *f));
            } else {
                EXPECT_TRUE(store->SetString(c.key, std::get<std::string>(c.value)));
            }
        }
        for (const RoundTrip& c : cases) ExpectHolds(*store, c);
    }
    auto reopened = Open();
    for (const RoundTrip& c : cases) ExpectHolds(*reopened, c);
    const std::vector<KeyValueStore::Entry> entries = reopened->List();
    ASSERT_EQ(entries.size(), cases.size());
    for (const KeyValueStore::Entry& entry : entries) {
        const auto c = std::find_if(cases.begin(), cases.end(),
                                    [&](const RoundTrip& r) { return r.key == entry.key; });
        // Must stop the test here on a key that was never written, because the next line
        // dereferences c.
        ASSERT_NE(c, cases.end());
        EXPECT_EQ(entry.type, static_cast<ValueType>(c->value.index())) << entry.key;
    }
    // Odd values such as NaN or an embedded nul are ordinary data and leave no log line.
    EXPECT_EQ(log_.Count(), 0u);
}

// With no default given, the getters answer 0, 0.f and an empty string. Reading an absent key is
// normal, so it isn't logged.
TEST_F(KeyValueStoreTest, AbsentKeysReadAsTheCallersDefault) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("totalGolds"), 0);
    EXPECT_EQ(store->GetInt("totalGolds", 7), 7);
    EXPECT_EQ(store->GetFloat("slidevalue"), 0.f);
    EXPECT_EQ(store->GetFloat("slidevalue", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("LastRewardTime"), "");
    EXPECT_EQ(store->GetString("LastRewardTime", "never"), "never");
    EXPECT_FALSE(store->HasKey("totalGolds"));
    EXPECT_FALSE(store->GetEntry("totalGolds").has_value());
    EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(KeyValueStoreTest, DeleteKeyRemovesOneKeyAndDeleteAllRemovesEvery) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt("mode", 2);
    store->SetInt("Mode", 3);  // Keys are case-sensitive.
    store->SetString("LastRewardTime", "2024-01-01");
    EXPECT_TRUE(store->HasKey("mode"));
    EXPECT_TRUE(store->DeleteKey("mode"));
    EXPECT_FALSE(store->HasKey("mode"));
    EXPECT_EQ(store->GetInt("mode", -1), -1);
    EXPECT_EQ(store->GetInt("Mode"), 3);
    // Deleting a key that isn't there still counts as success.
    EXPECT_TRUE(store->DeleteKey("never written"));
    // "Mode" and "LastRewardTime" are still held at this point, so the empty list below shows that
    // both went.
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->List().empty());
}

// Four mismatched reads give two warnings, three reads of slidevalue sharing one. The third asks
// for text instead of int and still adds no line, so the limit goes by key and not by the pair of
// types.
TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefaultAndWarnsOncePerKey) {
    auto store = Open();
    store->SetFloat("slidevalue", 0.5f);
    store->SetInt("totalGolds", 10);
    EXPECT_EQ(store->GetInt("slidevalue", 9), 9);
    EXPECT_EQ(store->GetInt("slidevalue", 9), 9);
    EXPECT_EQ(store->GetString("slidevalue", "d"), "d");
    EXPECT_EQ(store->GetFloat("totalGolds", 1.5f), 1.5f);
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("'slidevalue' holds float, read as int"));
    EXPECT_THAT(warnings[1], HasSubstr("'totalGolds' holds int, read as float"));

    // A write of another type replaces the type.
    store->SetInt("slidevalue", 3);
    // Now the int is found and the float read falls back to its default, the reverse of the reads
    // above.
    EXPECT_EQ(store->GetInt("slidevalue"), 3);
    EXPECT_EQ(store->GetFloat("slidevalue", -1.f), -1.f);
}

TEST_F(KeyValueStoreTest, ASecondStoreOnTheSameFileSeesEveryWriteAtOnce) {
    auto game = Open();
    auto other = Open();
    game->SetInt("totalGolds", 100);
    EXPECT_EQ(other->GetInt("totalGolds"), 100);
    game->SetInt("totalGolds", 250);  // After `other` has read: no stale snapshot.
    EXPECT_EQ(other->GetInt("totalGolds"), 250);
    other->SetString("LastRewardTime", "2024-05-01T10:00:00.0000000+02:00");
    EXPECT_EQ(game->GetString("LastRewardTime"), "2024-05-01T10:00:00.0000000+02:00");
    other->DeleteKey("totalGolds");
    EXPECT_FALSE(game->HasKey("totalGolds"));
}

// The child writes and dies by SIGKILL, which can't be caught, so the parent sees just what the
// writes themselves left behind.
TEST_F(KeyValueStoreTest, AWriteSurvivesTheGameBeingKilledRightAfterIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = Open();
        store->SetInt("totalGolds", 4321);
        store->SetFloat("slidevalue", 0.75f);
        raise(SIGKILL);  // No destructor, no close, no checkpoint.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves that the child died by the signal; a normal exit would mean the kill never happened
    // and the checks below would show nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = Open();
    EXPECT_EQ(store->GetInt("totalGolds"), 4321);
    EXPECT_EQ(store->GetFloat("slidevalue"), 0.75f);
    EXPECT_EQ(log_.Count(), 0u);
}

// One way to spoil a save. The function gets the save path and runs before any store has opened
// it.
struct Damage {
    std::string name;
    std::function<void(const fs::path& save)> make;
};

// WithParamInterface adds only the parameter, since KeyValueStoreTest already brings the
// ::testing::Test base.
class DamagedSaveTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, IsMovedAsideWithALogLineAndAFreshSaveWorks) {
    GetParam().make(SaveFile());
    const bool wasFolder = fs::is_directory(SaveFile());
    // Taken before the store opens, because opening moves the file away. A folder has no bytes to
    // read, so it is checked by its content further down.
    const std::string original = wasFolder ? std::string() : ReadBytes(SaveFile());
    const bool hadJournal = fs::exists(SaveFile().string() + "-wal");

    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // One warning and one line in total: no error or other message comes beside it.
    EXPECT_EQ(log_.Count(), 1u);

    std::vector<fs::path> moved;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        // The side files of a moved save carry the same new name plus a suffix, so they are
        // skipped to count saves only.
        if (name.starts_with("save.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            moved.push_back(entry.path());
        }
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_THAT(moved[0].filename().string(),
                ::testing::MatchesRegex(R"(save\.db\.damaged-[0-9]{8}-[0-9]{6})"));
    EXPECT_THAT(warnings[0], HasSubstr(fmt::format("'{}'", SaveFile().string())));
    EXPECT_THAT(warnings[0], HasSubstr(fmt::format("'{}'", moved[0].string())));
    if (wasFolder) {
        EXPECT_TRUE(fs::exists(moved[0] / "keep.txt"));
    } else {
        EXPECT_EQ(ReadBytes(moved[0]), original);
    }
    // A journal moves along with its save, as in the Garbage case. The other cases have none and
    // must not gain one.
    EXPECT_EQ(fs::exists(moved[0].string() + "-wal"), hadJournal);

    EXPECT_TRUE(store->SetInt("totalGolds", 200));
    // Closes the fresh save before it is opened again.
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("totalGolds"), 200);
    EXPECT_EQ(log_.Count(), 1u) << "the fresh save is accepted on the next start";
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStoreTest, DamagedSaveTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const fs::path& save) {
                   // Fills 8192 bytes with a fixed pattern, 7, 138, 13 and so on modulo 256, so
                   // each run sees the same garbage.
                   std::string bytes(8192, '\0');
                   for (std::size_t i = 0; i < bytes.size(); ++i)
                       bytes[i] = static_cast<char>(i * 131 + 7);
                   WriteBytes(save, bytes);
                   WriteBytes(save.string() + "-wal", "not a journal either");
               }},
        Damage{"ShortGarbage", [](const fs::path& save) { WriteBytes(save, "totalGolds=100\n"); }},
        Damage{"ForeignDatabase",
               [](const fs::path& save) {
                   // A sound SQLite database with someone else's table: being readable by SQLite
                   // isn't enough to be accepted as a save.
                   ExecSql(save,
                           "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('x');");
               }},
        Damage{"Folder",
               [](const fs::path& save) {
                   fs::create_directories(save);
                   WriteBytes(save / "keep.txt", "x");
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, ADamagedSaveOfOursKeepsTheEntriesThatCanStillBeRead) {
    constexpr int kKeys = 400;
    {
        auto store = Open();
        for (int i = 0; i < kKeys; ++i)
            store->SetString(fmt::format("key{:04}", i), std::string(100, 'a' + i % 26));
    }
    // Wreck the last page, a leaf of the key table; the pages before it stay readable.
    std::string bytes = ReadBytes(SaveFile());
    // SQLite keeps the page size big-endian in bytes 16 and 17 of the file: 0x04 0x00 gives 4 << 8
    // | 0 = 1024. The unsigned casts stop a byte above 0x7f from turning negative.
    const std::size_t pageSize =
        static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    // Makes sure that one wrecked page is a small part of the file.
    ASSERT_GT(bytes.size(), 8 * pageSize);
    std::fill(bytes.end() - static_cast<std::ptrdiff_t>(pageSize), bytes.end(), '\x5a');
    WriteBytes(SaveFile(), bytes);

    auto store = Open();
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("moved it to"));
    EXPECT_THAT(warnings[0], HasSubstr("entries that could still be read"));
    EXPECT_EQ(store->GetString("key0000"), std::string(100, 'a'));
    const std::size_t kept = store->List().size();
    EXPECT_GT(kept, 0u);
    // Fewer than 400 entries proves that the wrecked page really held some; otherwise the test
    // would pass without any loss.
    EXPECT_LT(kept, static_cast<std::size_t>(kKeys));
}

TEST_F(KeyValueStoreTest, AnEmptyFileBecomesAFreshSaveWithoutComplaint) {
    // A file of zero bytes with no journal beside it holds nothing to lose, so it is used as it is
    // and not moved aside.
    WriteBytes(SaveFile(), "");
    auto store = Open();
    EXPECT_TRUE(store->SetInt("mode", 1));
    EXPECT_EQ(store->GetInt("mode"), 1);
    EXPECT_EQ(log_.Count(), 0u);
}

TEST_F(KeyValueStoreTest, AnUnusableSaveFolderFallsBackToMemoryAndTheGameRuns) {
    // A regular file as the parent makes the path unusable for any user, while permission bits
    // wouldn't stop root.
    WriteBytes(dir_.Path() / "blocker", "a file where the save folder should be");
    auto store = KeyValueStore::OpenFile(dir_.Path() / "blocker" / KeyValueStore::kSaveFileName);
    EXPECT_FALSE(store->IsPersistent());
    const std::vector<std::string> errors = log_.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("without saving"));
    // Writes still report success in memory, so callers need no special path.
    EXPECT_TRUE(store->SetInt("totalGolds", 50));
    EXPECT_EQ(store->GetInt("totalGolds"), 50);
}

TEST_F(KeyValueStoreTest, HostileKeyTextIsOnlyEverData) {
    const std::vector<std::string> keys = {
        "x'; DROP TABLE kv; --",
        "Robert'); DELETE FROM kv WHERE ('1'='1",
        "\"quoted\"",
        "?1",
        ":key @key $key",
        "%s%n%d",
        "semi;colon",
        "ключ",
        "",
        std::string("nul\0key", 7),
    };
    {
        auto store = Open();
        // A witness entry: if key text ever ran as SQL, a DROP or DELETE would take it along.
        store->SetInt("totalGolds", 77);
        // Each key is stored as its own value, so two keys mixed up with each other would show as
        // wrong text.
        for (const std::string& key : keys) EXPECT_TRUE(store->SetString(key, key));
        for (const std::string& key : keys) EXPECT_EQ(store->GetString(key, "missing"), key);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("totalGolds"), 77);
    for (const std::string& key : keys) EXPECT_EQ(store->GetString(key, "missing"), key);
    // One more than the keys, for totalGolds; the empty key and the key with a nul each count as
    // an entry.
    EXPECT_EQ(store->List().size(), keys.size() + 1);
    EXPECT_EQ(log_.Count(), 0u);
}

TEST(KeyValueStoreDefaultDirTest, FollowsXdgDataHomeOrFallsBackToHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings at once, because setenv may invalidate the pointers that getenv
    // returned.
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const std::string savedHome = oldHome != nullptr ? oldHome : "";

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(KeyValueStore::DefaultSaveDir(), fs::path("/data/xdg/robotforms"));
    // A relative XDG_DATA_HOME is ignored, and the folder under HOME is used as if it were unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::DefaultSaveDir(), fs::path("/home/player/.local/share/robotforms"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::DefaultSaveDir(), fs::path("/home/player/.local/share/robotforms"));

    // No else is needed here: the variable is already unset at this point. HOME was set above, so
    // it has to be unset if it was absent before.
    if (oldXdg != nullptr) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace rf
