// The faults a phone meets, one by one: a kill in the middle of a repair, a crafted
// journal, a save cut to nothing beside its journal, a save of a newer game, a torn
// journal header, two processes adding coins, a full disk, damaged bytes in a value,
// and the game going to the background.
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SaveFileScan.h"
#include "platform/store/SaveRepair.h"
#include "platform/store/StoreCommand.h"
#include "platform/store/StoreTestKit.h"
#include "platform/store/WriteFailureLog.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rf {
namespace {

using namespace storetest;
using ::testing::HasSubstr;

// Gives each fault test its own folder, the paths of the save and its journal, and a way to record
// the whole folder and put it back. The tests spoil these files directly, with no store open in
// the test process, and then let Open() deal with the result.
class SaveFaultTest : public ::testing::Test {
protected:
    fs::path SaveFile() const { return dir_.Path() / KeyValueStore::kSaveFileName; }
    fs::path Wal() const { return SaveFile().string() + "-wal"; }
    std::unique_ptr<KeyValueStore> Open() const { return KeyValueStore::OpenFile(SaveFile()); }

    std::vector<std::string> Named(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(name);
        }
        // A directory iterator gives its entries in no set order, so they are sorted to give the
        // same result each time.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every file of the folder as it is now, to put back later or compare.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        // Folders are left out, and files are keyed by bare name, so the map can be compared or
        // written back into the same folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = ReadBytes(entry.path());
        return files;
    }
    void Restore(const std::map<std::string, std::string>& files) const {
        // Clears the folder first. Files created since the snapshot, such as copies set aside or
        // side files, would otherwise survive into the next round.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
            fs::remove_all(entry.path());
        for (const auto& [name, bytes] : files) WriteBytes(dir_.Path() / name, bytes);
    }

    TempDir dir_;
    LogCapture log_;
};

// The game killed after `writes` writes of `w00`, `w01`, ...: the save and its
// journal stay as the killed process left them.
void KilledSession(const fs::path& save, int writes) {
    // The ASSERT macros leave by a plain return, so this function has to stay void, and a failure
    // here doesn't by itself stop the calling test.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = KeyValueStore::OpenFile(save);
        // Entry i holds 1000 + i, so w07 holds 1007; tests can work out the expected value from
        // the key alone.
        for (int i = 0; i < writes; ++i) store->SetInt(fmt::format("w{:02}", i), 1000 + i);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Waits until the child is gone, so that no process still has the files open when the caller
    // spoils them.
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

// Keeps key and value text but not the type, in a sorted map, so two stores compare equal whatever
// order List() uses.
std::map<std::string, std::string> Entries(const KeyValueStore& store) {
    std::map<std::string, std::string> entries;
    for (const KeyValueStore::Entry& entry : store.List()) entries[entry.key] = entry.value;
    return entries;
}

// ---------------------------------------------------------------- repair under kills

int killAtStep = 0;
// The hook gets its target and its count through these two globals. They change only in a forked
// child, which has its own copy of memory, so each child starts counting from 0 again.
int stepsSeen = 0;
void KillAtStep(const char*) {
    // With killAtStep at 3, two calls return and the third kills the process, before the operation
    // that the hook announces.
    if (++stepsSeen == killAtStep) raise(SIGKILL);
}

// A named way to damage a save. The plain function pointer takes only lambdas without captures, so
// everything a case needs comes from the path.
struct DamagedCase {
    std::string name;
    void (*make)(const fs::path& save);
};

class RepairKillTest : public SaveFaultTest, public ::testing::WithParamInterface<DamagedCase> {};

// The process is killed before each file operation of the repair in turn; the next
// start always finds every entry the repair keeps, and one damaged copy aside.
TEST_P(RepairKillTest, AKillAtAnyStepOfARepairLosesNothing) {
    GetParam().make(SaveFile());
    // Taken before the first open, because that open repairs the save and changes the folder. Each
    // round starts from these same bytes.
    const auto damaged = Snapshot();
    std::map<std::string, std::string> kept;
    {
        auto store = Open();
        // The result of a repair that nobody interrupts is the measure for all the rounds below.
        kept = Entries(*store);
    }
    ASSERT_GE(kept.size(), 10u) << "the case keeps entries to lose";

    bool finished = false;
    // Kills one step later each round until a child gets through. For a repair of n steps, rounds
    // 1 to n are killed and round n + 1 exits normally, which sets finished and ends the loop.
    for (int step = 1; !finished; ++step) {
        SCOPED_TRACE(fmt::format("killed before step {}", step));
        // Ends the test if no child ever exits normally; without it the loop would run for ever.
        ASSERT_LT(step, 30) << "a repair has a handful of steps";
        Restore(damaged);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killAtStep = step;
            // Set in the child only, so the opens in the test process run without the hook.
            savefile::SetRepairStepHook(KillAtStep);
            // Opening the damaged save runs its repair, which the hook cuts short.
            static_cast<void>(KeyValueStore::OpenFile(SaveFile()));
            // Leaves without running destructors or the rest of the test, which belong to the
            // parent process.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // False when SIGKILL ended the child, true when it reached _exit, which means the repair
        // had no step left to kill.
        finished = WIFEXITED(status);
        // This open has to pick up whatever state the kill left. In the last round it opens a save
        // that is already repaired.
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(Entries(*store), kept);
        std::vector<std::string> aside;
        for (const std::string& name : Named("save.db.damaged-"))
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) aside.push_back(name);
        EXPECT_EQ(aside.size(), 1u) << "the damaged save is kept aside, once";
        EXPECT_TRUE(Named("save.db.salvage").empty()) << "no half-done repair is left";
        if (!finished) {
            EXPECT_GE(step, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SaveFaultTest, RepairKillTest,
    ::testing::Values(DamagedCase{"CutShort",
                                  [](const fs::path& save) {
                                      {
                                          // The inner block closes the store before the file is
                                          // read, so the bytes taken are those of a finished save.
                                          auto store = KeyValueStore::OpenFile(save);
                                          for (int i = 0; i < 300; ++i)
                                              store->SetString(fmt::format("k{:03}", i),
                                                               std::string(100, 'n'));
                                      }
                                      const std::string bytes = ReadBytes(save);
                                      // Keeps the first half of the bytes: the start of the file
                                      // stays valid, while pages it refers to are gone.
                                      WriteBytes(save, std::string_view(bytes).substr(
                                                           0, bytes.size() / 2));
                                  }},
                      DamagedCase{"EmptyBesideItsJournal",
                                  [](const fs::path& save) {
                                      // The kill leaves the writes in the journal, so entries can
                                      // still be found after the save itself is emptied.
                                      KilledSession(save, 40);
                                      WriteBytes(save, "");
                                  }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- the journal

// The journal's running checksums over a frame, as SQLite checks them (native order:
// the magic a little-endian machine writes).
void Reseal(std::string& wal, std::size_t pageSize) {
    // Reads four bytes in the machine's own order, as the checksum sums them; memcpy avoids an
    // unaligned access.
    auto get = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, wal.data() + at, 4);
        return v;
    };
    auto big = [&](std::size_t at) {
        // Header fields are big-endian on every machine. Without the unsigned char cast, a byte
        // such as 0xff would be widened with its sign and spill into the higher bits.
        return std::uint32_t{static_cast<unsigned char>(wal[at])} << 24 |
               std::uint32_t{static_cast<unsigned char>(wal[at + 1])} << 16 |
               std::uint32_t{static_cast<unsigned char>(wal[at + 2])} << 8 |
               std::uint32_t{static_cast<unsigned char>(wal[at + 3])};
    };
    auto putBig = [&](std::size_t at, std::uint32_t v) {
        // Writes the highest byte first: the shifts are 24, 16, 8 and 0.
        for (int i = 0; i < 4; ++i) wal[at + i] = static_cast<char>(v >> (24 - 8 * i));
    };
    // The last bit of SQLite's journal magic tells the byte order of the checksums: 0x377f0682 is
    // little-endian, 0x377f0683 big-endian. get() follows the machine, so the sums hold only for
    // the first on such a machine.
    ASSERT_EQ(big(0), 0x377f0682u) << "a journal of a little-endian machine";
    std::uint32_t s0 = 0, s1 = 0;
    // Takes eight bytes at a time, the first four into s0 and the next four into s1, each sum also
    // adding the other. The unsigned values wrap at 32 bits as the format expects, and n has to be
    // a multiple of 8.
    auto sum = [&](std::size_t at, std::size_t n) {
        for (std::size_t i = at; i < at + n; i += 8) {
            s0 += get(i) + s1;
            s1 += get(i + 4) + s0;
        }
    };
    // The journal header is 32 bytes: its first 24 are summed and the two results fill the last 8.
    sum(0, 24);
    putBig(24, s0);
    putBig(28, s1);
    // The sums are not reset between frames, so a change in one frame alters the checksums of all
    // that follow. With 1024-byte pages, frames start at 32, 1080, 2128 and so on; an incomplete
    // frame at the end is left alone.
    for (std::size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        // Only the first 8 bytes of a frame header are summed, followed by the page. The salts in
        // bytes 8 to 15 are not part of the sum, and bytes 16 to 23 receive the result.
        sum(at, 8);
        sum(at + 24, pageSize);
        putBig(at + 16, s0);
        putBig(at + 20, s1);
    }
}

TEST_F(SaveFaultTest, AJournalFrameNamingTheLastPageNumberIsScannedByTheFilesRealSize) {
    KilledSession(SaveFile(), 20);
    std::string wal = ReadBytes(Wal());
    constexpr std::size_t kPage = 1024;
    // A journal is a 32-byte header followed by frames of 24 + 1024 bytes: 20992 bytes would give
    // 20960 / 1048 = 20 frames.
    const std::size_t frames = (wal.size() - 32) / (24 + kPage);
    ASSERT_GT(frames, 3u);
    // A frame in the middle claims page 4294967295; the checksums are made to hold.
    const std::size_t at = 32 + (frames / 2) * (24 + kPage);
    // The first four bytes of a frame header are its page number. With 20 frames, the one changed
    // is frame 10 counted from 0, which starts at 32 + 10 * 1048 = 10512.
    for (int i = 0; i < 4; ++i) wal[at + i] = '\xff';
    // Without valid checksums the frame would be passed over as damaged, and its page number would
    // never be put to use.
    Reseal(wal, kPage);
    WriteBytes(Wal(), wal);
    // Calls the scan directly, so this part does not depend on what opening the store decides.
    const savefile::Rows rows = savefile::SalvageRows(SaveFile());
    EXPECT_GE(rows.size(), 10u) << "the other frames still give their entries";
    // And the game's start with that journal beside a save cut short ends, saved.
    WriteBytes(SaveFile(), ReadBytes(SaveFile()).substr(0, 1500));
    EXPECT_TRUE(Open()->IsPersistent());
}

TEST_F(SaveFaultTest, ASaveCutToNothingBesideItsJournalIsReadFromTheJournal) {
    // No store closes normally here, so the journal is still there to read from.
    KilledSession(SaveFile(), 20);
    WriteBytes(SaveFile(), "");
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    // The default -1 is not a value of any entry, so an entry that was lost shows at once.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt(fmt::format("w{:02}", i), -1), 1000 + i);
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("empty beside a journal"));
    EXPECT_THAT(warnings[0], HasSubstr("keeping the 20 entries"));
}

struct TornHeaderCase {
    std::string name;
    bool checkpointed;  // the journal's frames were copied into the file before the tear
};

class TornJournalHeaderTest : public SaveFaultTest,
                              public ::testing::WithParamInterface<TornHeaderCase> {};

// A header torn while the journal restarted after a checkpoint loses nothing; one
// damaged over frames that never reached the file loses those.
TEST_P(TornJournalHeaderTest, CountsOnlyTheFramesReallyLost) {
    // The temporary store is destroyed at the end of this statement, so the save is closed before
    // the child opens it.
    Open()->SetInt("seed", 1);  // a save file that holds its table
    KilledSession(SaveFile(), 20);
    // Kept in memory now, because in the checkpointed case the file is about to disappear.
    std::string wal = ReadBytes(Wal());
    if (GetParam().checkpointed) {
        // Another connection folds the journal into the file and removes it on close;
        // the journal is put back as a restart after the checkpoint found it.
        ExecSql(SaveFile(), "SELECT count(*) FROM kv");
        // Confirms that the journal really was folded in; otherwise the frames would still be
        // needed and this case would test the other one.
        ASSERT_FALSE(fs::exists(Wal()));
    }
    // Bytes 16 to 31 of the header hold the two salts and the header's checksum. XOR with a
    // nonzero value changes each of them, while the magic and page size before them stay as they
    // were.
    for (std::size_t i = 16; i < 32; ++i) wal[i] = static_cast<char>(wal[i] ^ 0x5a);
    WriteBytes(Wal(), wal);
    auto store = Open();
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    if (GetParam().checkpointed) {
        // The message is built only when the check fails, so warnings[0] is not read while the
        // list is empty.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
        // w19 was the last write of the killed session, so finding it shows that the end of the
        // journal had reached the file.
        EXPECT_EQ(store->GetInt("w19", -1), 1019);
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        // The pattern wants a count that starts with 1 to 9, so a warning about 0 lost frames
        // would not match.
        EXPECT_THAT(warnings[0], ::testing::MatchesRegex(
                                     ".*damaged header: [1-9][0-9]* of its [0-9]+ frames.*"));
    }
}

INSTANTIATE_TEST_SUITE_P(SaveFaultTest, TornJournalHeaderTest,
                         ::testing::Values(TornHeaderCase{"AfterACheckpoint", true},
                                           TornHeaderCase{"OverUnsavedFrames", false}),
                         [](const ::testing::TestParamInfo<TornHeaderCase>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------- a newer save

TEST_F(SaveFaultTest, ASaveOfANewerGameIsPlayedReadOnlyAndNeverTouched) {
    // Builds by hand a save with the application_id of the first-format save below, but with
    // user_version 7 and one more column, extra.
    ExecSql(
        SaveFile(),
        "CREATE TABLE kv (key TEXT PRIMARY KEY, type INTEGER, value, sum INTEGER, extra)"
        " WITHOUT ROWID;"
        "INSERT INTO kv (key, type, value) VALUES ('totalGolds', 0, 750), ('CurrentLevel', 0, 3);"
        "PRAGMA application_id = 1380338518; PRAGMA user_version = 7;");
    // Taken before any store opens the save, to compare the whole folder at the end.
    const auto before = Snapshot();
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("totalGolds"), 750);
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
        store->SetInt("totalGolds", 1);  // played, not saved
        const std::vector<std::string> errors = log_.Lines(LogLevel::Error);
        // One line has to carry both facts, the reason and the consequence.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("newer version of the game"));
        EXPECT_THAT(errors[0], HasSubstr("without saving"));
    }
    std::ostringstream out, err;
    // The command line follows the same rule: reading works and returns 0, writing is refused and
    // returns 1.
    EXPECT_EQ(RunStoreCommand({"get", "totalGolds"}, dir_.Path(), out, err), 0);
    EXPECT_EQ(out.str(), "750\n");
    EXPECT_EQ(RunStoreCommand({"set", "totalGolds", "5"}, dir_.Path(), out, err), 1);
    auto after = Snapshot();
    // The lock file and the shared-memory file hold no entries, so they may appear from reading
    // alone. Erasing a name that isn't there does nothing, and any other new file would make the
    // comparison fail.
    after.erase("save.db.lock");
    after.erase("save.db-shm");
    EXPECT_EQ(after, before) << "nothing is moved, repaired or written";
}

// One starting state and one addition. The before function sets up totalGolds, or leaves it
// absent.
struct AddCase {
    std::string name;
    void (*before)(KeyValueStore& store);
    int amount;
    int expected;
};

class AddIntTest : public SaveFaultTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddIntTest, AddsInTheStoreAsTheGamesCountersDo) {
    auto store = Open();
    GetParam().before(*store);
    EXPECT_EQ(store->AddInt("totalGolds", GetParam().amount), GetParam().expected);
    // Closes the store so that the next check reads the sum from the file. Its default, -7, is not
    // the expected result of any case.
    store.reset();
    EXPECT_EQ(Open()->GetInt("totalGolds", -7), GetParam().expected) << "kept, with its checksum";
    EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
}

// Sums wrap as 32-bit integers: 2147483647 + 1 gives -2147483648, written as -2147483647 - 1
// because 2147483648 does not fit an int. A float under the key counts as 0, so adding 9 gives 9
// and replaces the type without a warning.
INSTANTIATE_TEST_SUITE_P(
    SaveFaultTest, AddIntTest,
    ::testing::Values(
        AddCase{"Absent", [](KeyValueStore&) {}, 40, 40},
        AddCase{"Held", [](KeyValueStore& s) { s.SetInt("totalGolds", 60); }, -25, 35},
        AddCase{"WrapsPastTheTop", [](KeyValueStore& s) { s.SetInt("totalGolds", 2147483647); }, 1,
                -2147483647 - 1},
        AddCase{"WrapsPastTheBottom",
                [](KeyValueStore& s) { s.SetInt("totalGolds", -2147483647 - 1); }, -1, 2147483647},
        AddCase{"OfAnotherType", [](KeyValueStore& s) { s.SetFloat("totalGolds", 2.5f); }, 9, 9}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- a full disk

struct FailureLogCase {
    std::string name;
    std::vector<int> failuresAtSecond;  // one failed write at each of these seconds
    int recoverAt;                      // a write that works at this second; -1: none
    std::vector<std::string> lines;     // what the log says, in order
};

class WriteFailureLogTest : public ::testing::TestWithParam<FailureLogCase> {};

// Plays a list of failures against a clock the test moves by hand, so minutes pass without
// waiting.
TEST_P(WriteFailureLogTest, SaysItOnceThenOnceAMinuteAndWhenWritingWorksAgain) {
    LogCapture log;
    std::chrono::steady_clock::time_point now{};
    // The lambda holds now by reference, so each call of at() below changes the time that the
    // failure log reads.
    WriteFailureLog failures("save.db", [&now] { return now; });
    auto at = [&](int second) {
        now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(second);
    };
    for (int second : GetParam().failuresAtSecond) {
        at(second);
        failures.Failed("save", "totalGolds", "database or disk is full");
    }
    if (GetParam().recoverAt >= 0) {
        at(GetParam().recoverAt);
        failures.Succeeded();
    }
    std::vector<std::string> said;
    // Errors are gathered before warnings, not by time. The line about writing again is a warning,
    // so it still comes last, as the cases list it.
    for (const std::string& line : log.Lines(LogLevel::Error)) said.push_back(line);
    for (const std::string& line : log.Lines(LogLevel::Warning)) said.push_back(line);
    ASSERT_EQ(said.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < said.size(); ++i)
        EXPECT_THAT(said[i], HasSubstr(GetParam().lines[i]));
}

// ForThreeMinutes, traced: the failure at 0 is said at once. Those at 10 and 30 are only counted,
// and 61 is a minute later, so it says 3 more. 125 then covers 70 and itself, and 190 covers 130
// and itself, each saying 2 more. The recovery line counts the first failure too, hence 3 for 0, 1
// and 2.
INSTANTIATE_TEST_SUITE_P(
    SaveFaultTest, WriteFailureLogTest,
    ::testing::Values(
        FailureLogCase{
            "OneFailure", {0}, -1, {"could not save key 'totalGolds': database or disk is full"}},
        FailureLogCase{"AThousandInASecond", std::vector<int>(1000, 1), -1, {"could not save"}},
        FailureLogCase{"ForThreeMinutes",
                       {0, 10, 30, 61, 70, 125, 130, 190},
                       -1,
                       {"could not save", "3 more writes failed", "2 more writes failed",
                        "2 more writes failed"}},
        FailureLogCase{
            "ThenWritingWorks", {0, 1, 2}, 5, {"could not save", "writes again, after 3 failed"}},
        FailureLogCase{"NoFailure", {}, 5, {}}),
    [](const ::testing::TestParamInfo<FailureLogCase>& info) { return info.param.name; });

// A real file that cannot grow (a file size limit stands in for the full disk).
TEST_F(SaveFaultTest, AFullDiskIsSaidOnceNotOncePerWrite) {
    Open()->SetInt("seed", 1);
    const fs::path save = SaveFile();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A capture of the child's own, so its line counts start at zero. The child's GoogleTest
        // failures would be lost with its memory, so it reports through exit codes.
        LogCapture log;
        // By default this signal ends a process that writes past its size limit. Ignored, the
        // write fails with an error, as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        auto store = KeyValueStore::OpenFile(save);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Leaves the journal room for 4096 more bytes, which the 900-byte values soon use up. The
        // hard limit stays as it was, so the soft limit can be raised again afterwards.
        const rlimit full{static_cast<rlim_t>(fs::file_size(save.string() + "-wal") + 4096),
                          limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        int failed = 0;
        for (int i = 0; i < 3000; ++i)
            failed += store->SetString(fmt::format("big{:04}", i), std::string(900, 'x')) ? 0 : 1;
        setrlimit(RLIMIT_FSIZE, &limit);
        // A few of the 3000 writes may still fit; at least 2900 have to fail for the single log
        // line to mean anything.
        if (failed < 2900) _exit(2);
        if (log.Lines(LogLevel::Error).size() != 1) _exit(3);
        // With the limit lifted the same store has to write again without being reopened, and say
        // so in one warning.
        if (!store->SetInt("after", 1) || log.Lines(LogLevel::Warning).size() != 1) _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked first, because the exit code has a meaning only if the child ended normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: writes did not fail, 3: not one line, 4: no recovery line";
}

// ---------------------------------------------------------------- damaged values

struct FlipCase {
    std::string name;
    void (*write)(KeyValueStore& store);
    std::string needle;  // the value's bytes as the file holds them
};

class FlippedValueTest : public SaveFaultTest, public ::testing::WithParamInterface<FlipCase> {};

// Spoils one bit of a stored value in the closed file. The file's structure stays intact, so only
// the entry's checksum can tell.
TEST_P(FlippedValueTest, ReadsAsAbsentWithOneLineNeverAsAWrongValue) {
    {
        auto store = Open();
        // A sound neighbour, to show that the damage costs one entry and not the save.
        store->SetInt("CurrentLevel", 4);
        GetParam().write(*store);
    }  // closing folds the journal into the file
    std::string bytes = ReadBytes(SaveFile());
    const std::size_t at = bytes.find(GetParam().needle);
    ASSERT_NE(at, std::string::npos);
    // Flips one bit in the second byte of the value: 0x34 becomes 0x30 in the int case, and the l
    // of plenty becomes h in the text case. Both are still valid values of their type, so without
    // a checksum they would be read as real ones.
    bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 0x04);
    WriteBytes(SaveFile(), bytes);

    auto store = Open();
    // All three getters are tried, since none may hand out the changed value, whatever type it was
    // written with.
    EXPECT_EQ(store->GetInt("totalGolds", -1), -1);
    EXPECT_EQ(store->GetFloat("totalGolds", -1.f), -1.f);
    EXPECT_EQ(store->GetString("totalGolds", "absent"), "absent");
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4) << "the rest of the save is sound";
    // List() leaves the damaged entry out, so only CurrentLevel remains.
    EXPECT_EQ(store->List().size(), 1u);
    const std::vector<std::string> warnings = log_.Lines(LogLevel::Warning);
    ASSERT_GE(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("'totalGolds'"));
    EXPECT_THAT(warnings[0], HasSubstr("checksum"));
    EXPECT_THAT(warnings[0], HasSubstr("1 damaged entries"));
    // Three reads of the damaged key add no further checksum line to the first.
    EXPECT_EQ(
        std::count_if(warnings.begin(), warnings.end(),
                      [](const std::string& w) { return w.find("checksum") != std::string::npos; }),
        1)
        << "said once";
}

// The needles follow SQLite's storage, which is big-endian: the int is its four bytes in reading
// order, and 0.1f is widened to an 8-byte double that begins 3f b9 99 99 a0. The explicit lengths
// fix how many bytes are searched.
INSTANTIATE_TEST_SUITE_P(
    SaveFaultTest, FlippedValueTest,
    ::testing::Values(
        FlipCase{"Int", [](KeyValueStore& s) { s.SetInt("totalGolds", 0x12345678); },
                 std::string("\x12\x34\x56\x78", 4)},
        FlipCase{"Float", [](KeyValueStore& s) { s.SetFloat("totalGolds", 0.1f); },
                 std::string("\x3f\xb9\x99\x99\xa0", 5)},
        FlipCase{"Text", [](KeyValueStore& s) { s.SetString("totalGolds", "plenty-of-coins"); },
                 "plenty-of-coins"}),
    [](const ::testing::TestParamInfo<FlipCase>& info) { return info.param.name; });

TEST_F(SaveFaultTest, ASaveOfTheFirstFormatOpensAndGainsChecksumsAsItIsWritten) {
    // Builds a save with user_version 1, whose table has no sum column.
    ExecSql(SaveFile(),
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
            " WITHOUT ROWID;"
            "INSERT INTO kv VALUES ('totalGolds', 0, 300), ('slidevalue', 1, 0.5);"
            "PRAGMA application_id = 1380338518; PRAGMA user_version = 1;");
    std::ostringstream out, err;
    // Listed through the command before the game's store opens the save, so the old layout itself
    // has to be readable.
    ASSERT_EQ(RunStoreCommand({"list"}, dir_.Path(), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "slidevalue\tfloat\t0.5\ntotalGolds\tint\t300\n") << "read as it stands";
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("totalGolds"), 300);
        EXPECT_EQ(store->GetFloat("slidevalue"), 0.5f);
        // The only entry rewritten here; slidevalue keeps the form it had in the old save.
        store->SetInt("totalGolds", 0x12345678);
    }
    EXPECT_TRUE(log_.Lines(LogLevel::Warning).empty());
    // The entry written since carries its checksum: damage to it now shows.
    std::string bytes = ReadBytes(SaveFile());
    const std::size_t at = bytes.find(std::string("\x12\x34\x56\x78", 4));
    ASSERT_NE(at, std::string::npos);
    // Turns 0x12 into 0x13, which is still a valid int, so only a checksum can show the change.
    bytes[at] = '\x13';
    WriteBytes(SaveFile(), bytes);
    auto store = Open();
    EXPECT_EQ(store->GetInt("totalGolds", -1), -1);
    // The entry written by the old format is still read, though nothing has rewritten it since.
    EXPECT_EQ(store->GetFloat("slidevalue"), 0.5f);
}

// ---------------------------------------------------------------- the background

TEST_F(SaveFaultTest, GoingToTheBackgroundLeavesNothingInTheJournal) {
    test::TestWorld world;
    // Puts the engine on this fixture's save file, so that Wal() below names the journal the
    // engine's store writes.
    world.engine().ReplaceStore(Open());
    for (int i = 0; i < 30; ++i) world.store().SetInt(fmt::format("w{:02}", i), i);
    // Without entries waiting in the journal, the empty journal after the pause would prove
    // nothing.
    ASSERT_GT(fs::file_size(Wal()), 0u);
    world.engine().SendApplicationPause(true);
    // The journal still exists but is cut to zero bytes; file_size would throw if it were gone.
    EXPECT_EQ(fs::file_size(Wal()), 0u);
    // What the system's kill would leave: the save file alone.
    TempDir other;
    // Only the save file is copied while the store is still open, so an entry that lived in the
    // journal alone would be absent from the copy.
    WriteBytes(other.Path() / "save.db", ReadBytes(SaveFile()));
    auto copy = KeyValueStore::OpenFile(other.Path() / "save.db");
    // w29 was the last write before the pause.
    EXPECT_EQ(copy->GetInt("w29", -1), 29);
}

}  // namespace
}  // namespace rf
