#pragma once

#include "platform/store/SaveFileScan.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;

// How the store opens a save file: judging whether a file is a save of ours, moving
// a damaged one aside, reading what a damaged or read-only one still holds, and the
// lock under which two processes take turns. Internal to the store.
namespace rf::savefile {

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Creates the key table and marks the file as ours, in one transaction.
extern const char* const kCreateSchema;
// The checksum (EntrySum) of the (key, type, value) columns of the current row.
std::int64_t ColumnSum(sqlite3_stmt* statement, int keyColumn, int typeColumn, int valueColumn);

Statement Prepare(sqlite3* db, const char* sql);
// Binds a value's type code and value (text bound without a copy: `value` must
// outlive the step).
void BindValue(sqlite3_stmt* statement, int typeIndex, int valueIndex, const StoredValue& value);
// `file` empty: a database in memory.
[[nodiscard]] Database OpenDatabase(const std::filesystem::path& file, int flags);
std::string ErrorText(sqlite3* db);
std::string ColumnBytes(sqlite3_stmt* statement, int column);
// Decodes the (type, value) columns of a row; nullopt when the row does not hold a
// value of its declared type (only a file edited by hand can contain one).
std::optional<StoredValue> Decode(sqlite3_stmt* statement, int typeColumn, int valueColumn);
// Steps a (key, type, value) query to its end or its first error, whose code it
// returns; rows that do not decode are counted in `skipped`.
[[nodiscard]] int ReadRows(sqlite3_stmt* statement, Rows& rows, int& skipped);

// Newer: a save of a later version of the game, which this one reads but never changes.
enum class OpenOutcome { Ready, Fresh, Damaged, Newer, Unavailable };
enum class Access { ReadWrite, ReadOnly };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Unavailable;
    Database db;
    std::string reason;
    Rows salvaged;  // what SQLite could still read from a damaged save
    bool withSums = false;  // the key table has its checksum column (Ready only)
};

// Opens `file` and decides whether it is a save of this game (or a new, empty file
// that becomes one). A file of any other kind is reported before anything is written
// to it. Read-only, a new or empty file is Fresh and nothing is created.
[[nodiscard]] OpenResult TryOpen(const std::filesystem::path& file,
                                 Access access = Access::ReadWrite);

// "YYYYMMDD-HHMMSS" of the local time, for the names of files kept aside.
std::string Stamp();
// `base`, or `base-2`, `base-3`, ... : the first name not taken.
std::filesystem::path FreeName(const std::string& base);

// What a save that cannot be opened for writing (or a newer one) still holds, for a
// session in memory.
[[nodiscard]] Rows ReadOnlyRows(const std::filesystem::path& file);

// Every entry that SQLite could still read (`readable`), completed by what the pages
// of the file give for keys SQLite could not reach.
Rows Salvage(const std::filesystem::path& file, Rows readable);

// Which file sits at a path, to tell whether it is still the one that was judged.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> IdOf(const std::filesystem::path& file);

// Held while a save is opened, checked, moved aside or created: two processes of the
// game that open one save at once take turns, so one never moves aside the fresh
// save that the other has just started. A lock file beside the save, locked with
// flock (released by the system when a process dies). Where no lock file can be made
// (a read-only folder) nothing can be moved or created either, and none is taken.
//
// An open takes a fraction of a second; a process that holds the lock for longer than
// kWait is stuck, and the lock is not taken (TimedOut() tells): the caller then plays
// without touching the file.
class OpenLock {
  public:
    static constexpr std::chrono::milliseconds kWait{10000};

    explicit OpenLock(const std::filesystem::path& file);
    ~OpenLock();
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

    bool TimedOut() const { return timedOut_; }

  private:
    int fd_ = -1;
    bool timedOut_ = false;
};

// A journal beside a save that holds frames SQLite will drop is reported, as a
// damaged save is, and a copy of it is kept beside the save.
void ReportDamagedJournal(const std::filesystem::path& file);

}  // namespace rf::savefile
