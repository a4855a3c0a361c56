// Saves under attack: two processes of the game opening one save at once, files cut
// short, damaged journals and saves in read-only places.
#include "platform/store/StoreTestKit.h"

#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rf {
namespace {

using namespace storetest;
using ::testing::HasSubstr;

class SaveRecoveryTest : public ::testing::Test {
  protected:
    fs::path SaveFile() const { return dir_.Path() / KeyValueStore::kSaveFileName; }
    std::unique_ptr<KeyValueStore> Open() const { return KeyValueStore::OpenFile(SaveFile()); }

    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> moved;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("save.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                moved.push_back(entry.path());
        }
        return moved;
    }

    TempDir dir_;
    LogCapture log_;
};

// A child process that plays a session: opens the save when `go` closes, makes
// `writes` acknowledged writes of its own keys and exits 0, or 3 when its session
// ran without saving, 4 when a write was refused.
pid_t StartSession(const fs::path& save, int child, int writes, const int (&go)[2]) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(go[1]);
    char byte = 0;
    while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
    }
    int code = 0;
    {
        auto store = KeyValueStore::OpenFile(save);
        if (!store->IsPersistent()) code = 3;
        for (int i = 0; code == 0 && i < writes; ++i) {
            if (!store->SetInt(fmt::format("child{}-{:03}", child, i), i)) code = 4;
        }
    }
    _exit(code);
}

struct RaceCase {
    std::string name;
    bool damaged;  // the save is damaged when the two sessions start; else missing
};

class SaveRaceTest : public SaveRecoveryTest, public ::testing::WithParamInterface<RaceCase> {};

// Two sessions start at one moment, many times over: neither ever runs unsaved, and
// every write either acknowledged is in the save afterwards.
TEST_P(SaveRaceTest, TwoSessionsLoseNoAcknowledgedWriteAndNeverRunUnsaved) {
    constexpr int kRounds = 25;
    constexpr int kWrites = 100;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
            fs::remove_all(entry.path());
        if (GetParam().damaged) WriteBytes(SaveFile(), std::string(4096, '\x42'));

        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t first = StartSession(SaveFile(), 1, kWrites, pipeEnds);
        const pid_t second = StartSession(SaveFile(), 2, kWrites, pipeEnds);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        close(pipeEnds[0]);
        close(pipeEnds[1]);  // both sessions start now
        for (const pid_t pid : {first, second}) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0) << "3: ran unsaved, 4: a write was refused";
        }
        auto store = Open();
        for (int child : {1, 2}) {
            for (int i = 0; i < kWrites; ++i) {
                ASSERT_EQ(store->GetInt(fmt::format("child{}-{:03}", child, i), -1), i)
                    << "child " << child << " write " << i;
            }
        }
        EXPECT_EQ(MovedAside().size(), GetParam().damaged ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveRecoveryTest, SaveRaceTest,
                         ::testing::Values(RaceCase{"DamagedSave", true},
                                           RaceCase{"MissingSave", false}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) {
                             return info.param.name;
                         });

TEST_F(SaveRecoveryTest, ASaveCutShortKeepsWhatItsPagesStillHold) {
    {
        auto store = Open();
        store->SetInt("CurrentLevel", 5);
        store->SetInt("UnlockedLevels", 7);
        store->SetInt("totalGolds", 1200);
        for (int i = 0; i < 300; ++i)
            store->SetString(fmt::format("zfill{:03}", i), std::string(100, 'n'));
    }
    const std::string bytes = ReadBytes(SaveFile());
    WriteBytes(SaveFile(), std::string_view(bytes).substr(0, bytes.size() / 2));

    auto store = Open();
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::MatchesRegex(".*keeping the [0-9]+ entries.*"));
    EXPECT_EQ(store->GetInt("CurrentLevel"), 5);
    EXPECT_EQ(store->GetInt("UnlockedLevels"), 7);
    EXPECT_EQ(store->GetInt("totalGolds"), 1200);
    EXPECT_GT(store->List().size(), 3u);
    ASSERT_EQ(MovedAside().size(), 1u);
    EXPECT_EQ(ReadBytes(MovedAside()[0]).size(), bytes.size() / 2) << "the cut file is kept";
}

// The game killed after `writes` writes of `w00`, `w01`, ... (value: index + `base`):
// the save and its journal stay as they were.
void KilledSession(const fs::path& save, int writes, int base = 0) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::OpenFile(save);
        for (int i = 0; i < writes; ++i) store->SetInt(fmt::format("w{:02}", i), base + i);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

TEST_F(SaveRecoveryTest, ADamagedJournalIsReportedWithTheFramesItLoses) {
    KilledSession(SaveFile(), 20);
    const fs::path wal = SaveFile().string() + "-wal";
    std::string journal = ReadBytes(wal);
    const std::size_t pageSize = 1024;
    const std::size_t frame = 24 + pageSize;
    const std::size_t frames = (journal.size() - 32) / frame;
    ASSERT_GT(frames, 10u);

    // The last frame torn, as by a write under way: that write was never acknowledged.
    std::string torn = journal;
    torn[32 + (frames - 1) * frame + 24 + 100] ^= 0x5a;
    WriteBytes(wal, torn);
    {
        auto store = Open();
        EXPECT_EQ(log_.Count(), 0u);
        EXPECT_EQ(store->GetInt("w10", -1), 10);
    }
    KilledSession(SaveFile(), 20, 100);  // a journal again as a killed game leaves it
    journal = ReadBytes(wal);
    const std::size_t second = (journal.size() - 32) / frame;
    ASSERT_GT(second, 10u);

    // A frame in the middle damaged: SQLite drops it and every frame after it.
    journal[32 + (second / 2) * frame + 24 + 100] ^= 0x5a;
    WriteBytes(wal, journal);
    auto store = Open();
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("'" + wal.string() + "' is damaged"));
    EXPECT_THAT(warnings[0], ::testing::MatchesRegex(".*the last [0-9]+ of its [0-9]+ frames.*"));
    EXPECT_EQ(store->GetInt("w00", -1), 100) << "what came before the damage is kept";
    EXPECT_NE(store->GetInt("w19", -1), 119) << "what came after it is lost";
    bool copied = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
        copied = copied || entry.path().filename().string().starts_with("save.db-wal.damaged-");
    EXPECT_TRUE(copied);
}

// Runs `check` in a child process that cannot write to `dir` (as another user when the
// tests run as root, who may write anywhere); returns its exit code.
int InChildThatCannotWrite(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

struct ReadOnlyCase {
    std::string name;
    bool folderReadOnly;  // else only the file is
};

class ReadOnlySaveTest : public SaveRecoveryTest,
                         public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlySaveTest, PlaysWithTheSavedValuesAndSaysOnceItCannotSave) {
    {
        auto store = Open();
        store->SetInt("CurrentLevel", 4);
        store->SetInt("totalGolds", 900);
    }
    fs::permissions(SaveFile(), fs::perms::owner_read | fs::perms::group_read |
                                    fs::perms::others_read);
    if (GetParam().folderReadOnly) {
        fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    } else if (geteuid() == 0) {
        ASSERT_EQ(chown(dir_.Path().c_str(), 65534, 65534), 0);
    }
    const fs::path save = SaveFile();
    const int code = InChildThatCannotWrite([&]() {
        LogCapture log;
        auto store = KeyValueStore::OpenFile(save);
        if (store->IsPersistent()) return 1;
        if (store->GetInt("CurrentLevel") != 4 || store->GetInt("totalGolds") != 900) return 2;
        const std::vector<std::string> errors = log.Lines(LogLevel::Error);
        if (errors.size() != 1 || errors[0].find("without saving") == std::string::npos) return 3;
        std::ostringstream out;
        std::ostringstream err;
        if (RunStoreCommand({"get", "totalGolds"}, save.parent_path(), out, err) != 0 ||
            out.str() != "900\n") {
            return 4;
        }
        return 0;
    });
    fs::permissions(dir_.Path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(code, 0) << "1: the store claims to save, 2: the saved values are not played, "
                          "3: not said once, 4: store get fails";
    EXPECT_TRUE(MovedAside().empty());
}

INSTANTIATE_TEST_SUITE_P(SaveRecoveryTest, ReadOnlySaveTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFolder", true},
                                           ReadOnlyCase{"ReadOnlyFile", false}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace rf
