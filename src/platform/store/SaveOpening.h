#pragma once

#include "platform/store/SaveFileScan.h"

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

Statement Prepare(sqlite3* db, const char* sql);
// `file` empty: a database in memory.
Database OpenDatabase(const std::filesystem::path& file, int flags);
std::string ErrorText(sqlite3* db);
std::string ColumnBytes(sqlite3_stmt* statement, int column);
// Decodes the (type, value) columns of a row; nullopt when the row does not hold a
// value of its declared type (only a file edited by hand can contain one).
std::optional<StoredValue> Decode(sqlite3_stmt* statement, int typeColumn, int valueColumn);
// Steps a (key, type, value) query to its end or its first error, whose code it
// returns; rows that do not decode are counted in `skipped`.
int ReadRows(sqlite3_stmt* statement, Rows& rows, int& skipped);

enum class OpenOutcome { Ready, Fresh, Damaged, Unavailable };
enum class Access { ReadWrite, ReadOnly };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Unavailable;
    Database db;
    std::string reason;
    Rows salvaged;  // what SQLite could still read from a damaged save
};

// Opens `file` and decides whether it is a save of this game (or a new, empty file
// that becomes one). A file of any other kind is reported before anything is written
// to it. Read-only, a new or empty file is Fresh and nothing is created.
OpenResult TryOpen(const std::filesystem::path& file, Access access = Access::ReadWrite);

// Moves a damaged save and its journal files to `save.db.damaged-YYYYMMDD-HHMMSS`
// (and `...-wal`, `...-shm`, so that the moved copy still opens with its journal).
// A journal left behind would be replayed into the fresh save, so one that cannot
// be moved is deleted, and if even that fails the move counts as failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error);

// What a save that cannot be opened for writing still holds, for a session in memory.
Rows ReadOnlyRows(const std::filesystem::path& file);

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
class OpenLock {
  public:
    explicit OpenLock(const std::filesystem::path& file);
    ~OpenLock();
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

  private:
    int fd_ = -1;
};

// A journal beside a save that holds frames SQLite will drop is reported, as a
// damaged save is, and a copy of it is kept beside the save.
void ReportDamagedJournal(const std::filesystem::path& file);

}  // namespace rf::savefile
