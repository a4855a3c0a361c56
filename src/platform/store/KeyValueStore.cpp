#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/store/SaveFileScan.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <variant>

namespace rf {
namespace fs = std::filesystem;

namespace {

// The application id marks a SQLite file as a save of this game, so that another
// program's database in the save folder is recognised and never written to. Type
// codes are fixed numbers, independent of the enum's order.
using savefile::kApplicationId;
using savefile::kSchemaVersion;
using savefile::kTypeFloat;
using savefile::kTypeInt;
using savefile::kTypeText;
// Another process of the game may hold the write lock for the length of one write,
// or the open lock for the length of one open.
constexpr int kBusyTimeoutMs = 2000;

// `value` has no declared type so that it keeps the storage class each write binds
// (a declared type would give it an affinity that turns the text "12" into 12).
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;"
    "PRAGMA application_id = 1380338518;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1380338518 && kSchemaVersion == 1, "keep kCreateSchema in step");

using StoredValue = savefile::StoredValue;
using Rows = savefile::Rows;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when a call ends: a statement left on a row would keep
// its read transaction open and hide the writes of other processes.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (db != nullptr) sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

Database OpenDatabase(const fs::path& file, int flags) {
    std::error_code ec;
    // An absolute path can never be taken for a "file:" URI.
    const std::string path = file.empty() ? ":memory:" : fs::absolute(file, ec).string();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

// A "file:" URI of `file` with `query`; every byte that a URI could read as more
// than a path byte is escaped.
std::string FileUri(const fs::path& file, std::string_view query) {
    std::error_code ec;
    const std::string path = fs::absolute(file, ec).string();
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += fmt::format("%{:02X}", byte);
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

Database OpenUri(const std::string& uri) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    Database db(raw);
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

void KeepJournalOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

std::string ErrorText(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "no database";
}

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return bytes != nullptr ? std::string(bytes, size) : std::string();
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs a query that yields one row and keeps its first column as text; returns the
// SQLite result code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement statement = Prepare(db, sql);
    if (!statement) return sqlite3_errcode(db);
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = ColumnBytes(statement.get(), 0);
    return SQLITE_OK;
}

// Decodes the (type, value) columns of a row; nullopt when the row does not hold a
// value of its declared type (only a file edited by hand can contain one). Built in
// place: returning a temporary variant trips a false warning of GCC 12.
std::optional<StoredValue> Decode(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
    std::optional<StoredValue> result;
    const int storage = sqlite3_column_type(statement, valueColumn);
    const std::int64_t integer = sqlite3_column_int64(statement, valueColumn);
    const double real = sqlite3_column_double(statement, valueColumn);
    switch (sqlite3_column_int(statement, typeColumn)) {
        case kTypeInt:
            if (storage == SQLITE_INTEGER && integer >= std::numeric_limits<int>::min() &&
                integer <= std::numeric_limits<int>::max()) {
                result.emplace(std::in_place_type<int>, static_cast<int>(integer));
            }
            break;
        case kTypeFloat:
            if (storage == SQLITE_NULL) {
                result.emplace(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
            } else if ((storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) &&
                       (!std::isfinite(real) ||
                        std::fabs(real) <= std::numeric_limits<float>::max())) {
                result.emplace(std::in_place_type<float>, static_cast<float>(real));
            }
            break;
        case kTypeText:
            if (storage == SQLITE_TEXT || storage == SQLITE_BLOB) {
                result.emplace(std::in_place_type<std::string>,
                               ColumnBytes(statement, valueColumn));
            }
            break;
        default:
            break;
    }
    return result;
}

KeyValueStore::ValueType TypeOf(const StoredValue& value) {
    constexpr KeyValueStore::ValueType kByIndex[] = {KeyValueStore::ValueType::Int,
                                                     KeyValueStore::ValueType::Float,
                                                     KeyValueStore::ValueType::Text};
    return kByIndex[value.index()];
}

std::string ValueText(const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
    if (const float* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
    return std::get<std::string>(value);
}

// Steps a (key, type, value) query to its end or its first error, whose code it
// returns; rows that do not decode are counted in `skipped`.
int ReadRows(sqlite3_stmt* statement, Rows& rows, int& skipped) {
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (std::optional<StoredValue> value = Decode(statement, 1, 2)) {
            rows.emplace_back(ColumnBytes(statement, 0), std::move(*value));
        } else {
            ++skipped;
        }
    }
    return rc;
}

// What can still be read from a save, to carry over into a fresh one; a damaged save
// yields the entries before its first unreadable page.
Rows ReadableRows(sqlite3* db) {
    Rows rows;
    int skipped = 0;
    Statement statement = Prepare(db, "SELECT key, type, value FROM kv ORDER BY key");
    if (statement) ReadRows(statement.get(), rows, skipped);
    return rows;
}

enum class OpenOutcome { Ready, Fresh, Damaged, Unavailable };
enum class Access { ReadWrite, ReadOnly };

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Unavailable;
    Database db;
    std::string reason;
    Rows salvaged;
};

OpenResult Failure(OpenOutcome outcome, std::string reason, Rows salvaged = {}) {
    return OpenResult{outcome, nullptr, std::move(reason), std::move(salvaged)};
}

// Reads the header fields that tell a save of ours; an empty string when they read,
// else why not (`damaged` tells whether the file is not a database at all).
std::string ReadHeader(sqlite3* db, std::int64_t (&values)[3], bool& damaged) {
    const char* queries[] = {"SELECT count(*) FROM sqlite_schema", "PRAGMA application_id",
                             "PRAGMA user_version"};
    for (int i = 0; i < 3; ++i) {
        std::string text;
        const int rc = QueryText(db, queries[i], text);
        if (rc != SQLITE_OK) {
            damaged = IsDamageCode(rc);
            return ErrorText(db);
        }
        values[i] = std::strtoll(text.c_str(), nullptr, 10);
    }
    return {};
}

// A read-only connection to `file`. A save in WAL mode needs its shared-memory file
// beside it to be read; where that cannot be made (a read-only folder or mount) the
// file is opened as immutable, which reads the main file as it stands.
Database OpenReadOnly(const fs::path& file) {
    Database db = OpenUri(FileUri(file, "mode=ro"));
    std::string ignored;
    const int rc = db ? QueryText(db.get(), "PRAGMA application_id", ignored) : SQLITE_CANTOPEN;
    if (rc == SQLITE_OK || IsDamageCode(rc)) return db;
    return OpenUri(FileUri(file, "immutable=1"));
}

// Switches the file to its write-ahead journal. Another process that is opening the
// same save at this moment makes the switch busy; it is tried again for as long as
// a busy write would be waited for.
int SwitchToWal(sqlite3* db, std::string& journal) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    int rc = SQLITE_OK;
    while (IsBusyCode(rc = QueryText(db, "PRAGMA journal_mode = WAL", journal)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return rc;
}

// Opens `file` and decides whether it is a save of this game (or a new, empty file
// that becomes one). A file of any other kind is reported before anything is written
// to it. Read-only, a new or empty file is Fresh and nothing is created.
OpenResult TryOpen(const fs::path& file, Access access = Access::ReadWrite) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) return Failure(OpenOutcome::Damaged, "it is a folder");
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return Failure(OpenOutcome::Damaged, "it is not a regular file");
    }
    const bool writing = access == Access::ReadWrite;
    if (!writing && !fs::exists(status)) return Failure(OpenOutcome::Fresh, "there is no save");

    Database db = writing ? OpenDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                          : OpenReadOnly(file);
    // A read-only open has already tried a first read; damage is judged below.
    if (const int rc = sqlite3_errcode(db.get()); rc != SQLITE_OK && !IsDamageCode(rc)) {
        return Failure(OpenOutcome::Unavailable, ErrorText(db.get()));
    }
    // Set before the first statement: another process may hold the file for a moment.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be a save, closing must leave it and its journal
    // exactly as found (SQLite would otherwise checkpoint or delete the journal).
    KeepJournalOnClose(db.get(), true);
    if (writing && sqlite3_db_readonly(db.get(), "main") == 1) {
        return Failure(OpenOutcome::Unavailable, "the file is read-only");
    }

    std::int64_t header[3] = {};
    bool damaged = false;
    if (std::string error = ReadHeader(db.get(), header, damaged); !error.empty()) {
        return Failure(damaged ? OpenOutcome::Damaged : OpenOutcome::Unavailable, error);
    }
    const auto [objects, applicationId, version] = header;
    const bool fresh = objects == 0 && applicationId == 0 && version == 0;
    if (fresh && !writing) return Failure(OpenOutcome::Fresh, "the save is empty");
    if (!fresh) {
        if (applicationId != kApplicationId) {
            return Failure(OpenOutcome::Damaged, "it is a database of another program");
        }
        if (version != kSchemaVersion) {
            return Failure(OpenOutcome::Damaged,
                           fmt::format("it has format {}, this game reads format {}", version,
                                       kSchemaVersion));
        }
        std::string check;
        const int rc = QueryText(db.get(), "PRAGMA quick_check(1)", check);
        if (rc != SQLITE_OK && !IsDamageCode(rc)) {
            return Failure(OpenOutcome::Unavailable, ErrorText(db.get()));
        }
        if (rc != SQLITE_OK || check != "ok") {
            return Failure(OpenOutcome::Damaged,
                           "it is damaged: " + (rc != SQLITE_OK ? ErrorText(db.get()) : check),
                           ReadableRows(db.get()));
        }
        if (!Prepare(db.get(), "SELECT key, type, value FROM kv")) {
            return Failure(OpenOutcome::Damaged, "its table of keys is missing");
        }
    }
    if (!writing) return OpenResult{OpenOutcome::Ready, std::move(db), {}, {}};

    // A save holds a few hundred short entries, and writing the journal frame of one
    // page is most of what a write costs: 1 KiB pages make writes half again as fast.
    if (fresh) sqlite3_exec(db.get(), "PRAGMA page_size = 1024", nullptr, nullptr, nullptr);
    std::string journal;
    if (SwitchToWal(db.get(), journal) != SQLITE_OK) {
        return Failure(OpenOutcome::Unavailable, ErrorText(db.get()));
    }
    if (journal != "wal") {
        Log::Warning("Save file '{}' cannot use a write-ahead journal (mode {}); saving is slower",
                     file.string(), journal);
    }
    sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (fresh && sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string reason = ErrorText(db.get());
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return Failure(OpenOutcome::Unavailable, std::move(reason));
    }
    KeepJournalOnClose(db.get(), false);
    return OpenResult{OpenOutcome::Ready, std::move(db), {}, {}};
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// `base`, or `base-2`, `base-3`, ... : the first name not taken.
fs::path FreeName(const std::string& base) {
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = fmt::format("{}-{}", base, n);
    }
    return target;
}

// Moves a damaged save and its journal files to `save.db.damaged-YYYYMMDD-HHMMSS`
// (and `...-wal`, `...-shm`, so that the moved copy still opens with its journal).
// A journal left behind would be replayed into the fresh save, so one that cannot
// be moved is deleted, and if even that fails the move counts as failed.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const fs::path target = FreeName(file.string() + ".damaged-" + Stamp());
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path sibling = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(sibling, ec))) continue;
        fs::rename(sibling, target.string() + suffix, ec);
        if (ec) fs::remove(sibling, ec);
        if (ec) {
            error = fmt::format("'{}' cannot be removed: {}", sibling.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

// What a save that cannot be opened for writing still holds, for a session in memory.
Rows ReadOnlyRows(const fs::path& file) {
    OpenResult opened = TryOpen(file, Access::ReadOnly);
    if (opened.outcome != OpenOutcome::Ready) return {};
    return ReadableRows(opened.db.get());
}

// Every entry that SQLite can still read, completed by what the pages of the file
// give for keys SQLite could not reach.
Rows Salvage(const fs::path& file, Rows readable) {
    std::map<std::string, StoredValue> rows(std::make_move_iterator(readable.begin()),
                                            std::make_move_iterator(readable.end()));
    for (auto& row : savefile::SalvageRows(file)) rows.insert(std::move(row));
    return Rows(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

// Which file sits at a path, to tell whether it is still the one that was judged.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const fs::path& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// Held while a save is opened, checked, moved aside or created: two processes of the
// game that open one save at once take turns, so one never moves aside the fresh
// save that the other has just started. A lock file beside the save, locked with
// flock (released by the system when a process dies). Where no lock file can be made
// (a read-only folder) nothing can be moved or created either, and none is taken.
class OpenLock {
  public:
    explicit OpenLock(const fs::path& file) {
        fd_ = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~OpenLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;

  private:
    int fd_ = -1;
};

// A journal beside a save that holds frames SQLite will drop is reported, as a
// damaged save is, and a copy of it is kept beside the save.
void ReportDamagedJournal(const fs::path& file) {
    const savefile::JournalCheck check = savefile::CheckJournal(file);
    if (check.framesLost == 0) return;
    const fs::path journal = file.string() + "-wal";
    const fs::path copy = FreeName(journal.string() + ".damaged-" + Stamp());
    std::error_code ec;
    fs::copy_file(journal, copy, ec);
    const std::string kept =
        ec ? fmt::format("it cannot be copied aside ({})", ec.message())
           : fmt::format("a copy is kept as '{}'", copy.string());
    Log::Warning(
        "Save journal '{}' is damaged: the last {} of its {} frames cannot be replayed and the "
        "writes they held are lost; {}",
        journal.string(), check.framesLost, check.framesInFile, kept);
}

}  // namespace

struct KeyValueStore::Impl {
    Database db;
    fs::path file;
    Statement get;
    Statement has;
    Statement set;
    Statement remove;
    Statement removeAll;
    Statement list;
    mutable std::unordered_set<std::string> warnedKeys;
    mutable bool readFailureLogged = false;

    Impl(Database database, fs::path path) : db(std::move(database)), file(std::move(path)) {
        get = Prepare(db.get(), "SELECT type, value FROM kv WHERE key = ?1");
        has = Prepare(db.get(), "SELECT 1 FROM kv WHERE key = ?1");
        set = Prepare(db.get(),
                      "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key)"
                      " DO UPDATE SET type = excluded.type, value = excluded.value");
        remove = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1");
        removeAll = Prepare(db.get(), "DELETE FROM kv");
        list = Prepare(db.get(), "SELECT key, type, value FROM kv ORDER BY key");
        if (!get || !has || !set || !remove || !removeAll || !list) {
            Log::Error("Save store '{}' cannot prepare its queries: {}", Name(),
                       ErrorText(db.get()));
        }
    }

    std::string Name() const { return file.empty() ? "(in memory)" : file.string(); }

    // A failing read is logged once until reads work again: the game may read every frame.
    void ReadFailed(std::string_view key) const {
        if (readFailureLogged) return;
        readFailureLogged = true;
        Log::Error("Save store '{}' cannot read key '{}' ({}); using the default", Name(), key,
                   ErrorText(db.get()));
    }

    void WarnOnce(std::string_view key, std::string_view what) const {
        if (!warnedKeys.emplace(key).second) return;
        Log::Warning("Save key '{}' {}; using the default", key, what);
    }

    // The stored value of `key`; nullopt when absent or unreadable (logged).
    std::optional<StoredValue> Find(std::string_view key) const {
        if (!get) return std::nullopt;
        ResetOnExit reset(get.get());
        BindKey(get.get(), key);
        const int rc = sqlite3_step(get.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            ReadFailed(key);
            return std::nullopt;
        }
        readFailureLogged = false;
        if (rc == SQLITE_DONE) return std::nullopt;
        std::optional<StoredValue> value = Decode(get.get(), 0, 1);
        if (!value) WarnOnce(key, "holds a value that does not match its type");
        return value;
    }

    template <typename T>
    T Read(std::string_view key, T def, std::string_view asked) const {
        std::optional<StoredValue> value = Find(key);
        if (!value) return def;
        if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
        WarnOnce(key, fmt::format("holds {}, read as {}", TypeName(TypeOf(*value)), asked));
        return def;
    }

    bool Write(std::string_view key, const StoredValue& value) {
        if (!set) return Failed("save", key);
        ResetOnExit reset(set.get());
        BindKey(set.get(), key);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(set.get(), 2, kTypeInt);
            sqlite3_bind_int(set.get(), 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(set.get(), 2, kTypeFloat);
            // NaN is left unbound, so NULL: SQLite cannot keep it as a real.
            if (!std::isnan(*f)) sqlite3_bind_double(set.get(), 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(set.get(), 2, kTypeText);
            sqlite3_bind_text(set.get(), 3, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
        return sqlite3_step(set.get()) == SQLITE_DONE || Failed("save", key);
    }

    // Runs a delete; `key` is bound when the statement takes one.
    bool Delete(sqlite3_stmt* statement, std::string_view key) {
        if (statement == nullptr) return Failed("delete", key);
        ResetOnExit reset(statement);
        if (sqlite3_bind_parameter_count(statement) > 0) BindKey(statement, key);
        return sqlite3_step(statement) == SQLITE_DONE || Failed("delete", key);
    }

    bool Failed(std::string_view action, std::string_view key) const {
        Log::Error("Save store '{}' could not {} key '{}': {}", Name(), action, key,
                   ErrorText(db.get()));
        return false;
    }

    // Carries entries over in one transaction (what was read from a damaged save).
    void Insert(const Rows& rows) {
        if (rows.empty()) return;
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : rows) Write(key, value);
        sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    Database db = OpenDatabase({}, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Save store in memory cannot be set up: {}", ErrorText(db.get()));
    }
    return std::unique_ptr<KeyValueStore>(
        new KeyValueStore(std::make_unique<Impl>(std::move(db), fs::path())));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const fs::path& file) {
    auto inMemory = [](const Rows& rows, const std::string& why) {
        const std::string playing =
            rows.empty() ? std::string()
                         : fmt::format(" (playing with the {} entries it holds)", rows.size());
        Log::Error("{}; the game runs without saving this session{}", why, playing);
        std::unique_ptr<KeyValueStore> store = OpenInMemory();
        store->impl_->Insert(rows);
        return store;
    };
    auto onFile = [&file](Database db) {
        return std::unique_ptr<KeyValueStore>(
            new KeyValueStore(std::make_unique<Impl>(std::move(db), file)));
    };

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        return inMemory({}, fmt::format("Save folder '{}' cannot be created ({})",
                                        file.parent_path().string(), ec.message()));
    }

    OpenLock lock(file);
    if (fs::is_regular_file(file, ec)) ReportDamagedJournal(file);
    // The file judged damaged is moved only while it is still the one at the path.
    // Under the lock nothing of ours replaces it; a second look costs one stat.
    for (int attempt = 0;; ++attempt) {
        const std::optional<FileId> judged = IdOf(file);
        OpenResult opened = TryOpen(file);
        if (opened.outcome == OpenOutcome::Ready) return onFile(std::move(opened.db));
        if (opened.outcome != OpenOutcome::Damaged) {
            const std::string why = fmt::format(
                "Save file '{}' cannot be opened for writing ({})", file.string(), opened.reason);
            return inMemory(ReadOnlyRows(file), why);
        }
        if (IdOf(file) != judged && attempt < 3) continue;

        const Rows salvaged = Salvage(file, std::move(opened.salvaged));
        const std::string what = fmt::format("Save file '{}' was not a readable save ({})",
                                             file.string(), opened.reason);
        std::string error;
        const std::optional<fs::path> moved = MoveAside(file, error);
        if (!moved) {
            return inMemory(salvaged,
                            fmt::format("{} and cannot be moved aside ({})", what, error));
        }
        OpenResult fresh = TryOpen(file);
        if (fresh.outcome != OpenOutcome::Ready) {
            return inMemory(
                salvaged,
                fmt::format("{}, was moved to '{}', and a fresh save cannot be started ({})",
                            what, moved->string(), fresh.reason));
        }
        const std::string kept =
            salvaged.empty()
                ? std::string(", with no entry that could be kept")
                : fmt::format(", keeping the {} entries that could still be read",
                              salvaged.size());
        Log::Warning("{}; moved it to '{}' and started a fresh save{}", what, moved->string(),
                     kept);
        std::unique_ptr<KeyValueStore> store = onFile(std::move(fresh.db));
        store->impl_->Insert(salvaged);
        return store;
    }
}

KeyValueStore::ReadOpen KeyValueStore::OpenForReading(const fs::path& file) {
    ReadOpen result;
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        const fs::file_status status = fs::status(folder, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            result.status = ReadStatus::Unavailable;
            result.reason = fmt::format("the save folder '{}' cannot be read ({})",
                                        folder.string(), ec.message());
            return result;
        }
        if (fs::exists(status) && !fs::is_directory(status)) {
            result.status = ReadStatus::Unavailable;
            result.reason = fmt::format("'{}' is not a folder", folder.string());
            return result;
        }
    }
    OpenResult opened = TryOpen(file, Access::ReadOnly);
    switch (opened.outcome) {
        case OpenOutcome::Ready:
            result.status = ReadStatus::Ready;
            result.store = std::unique_ptr<KeyValueStore>(
                new KeyValueStore(std::make_unique<Impl>(std::move(opened.db), file)));
            break;
        case OpenOutcome::Fresh:
            result.status = ReadStatus::Empty;
            result.store = OpenInMemory();
            break;
        case OpenOutcome::Damaged:
            result.status = ReadStatus::Damaged;
            result.reason = std::move(opened.reason);
            break;
        case OpenOutcome::Unavailable:
            result.status = ReadStatus::Unavailable;
            result.reason = std::move(opened.reason);
            break;
    }
    return result;
}

fs::path KeyValueStore::DefaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the XDG rules ask.
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "robotforms";
    fs::path home = ".";
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir) {
        home = user->pw_dir;
    }
    return home / ".local" / "share" / "robotforms";
}

int KeyValueStore::GetInt(std::string_view key, int def) const {
    return impl_->Read<int>(key, def, "int");
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    return impl_->Read<float>(key, def, "float");
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    return impl_->Read<std::string>(key, std::string(def), "text");
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!impl_->has) return false;
    ResetOnExit reset(impl_->has.get());
    BindKey(impl_->has.get(), key);
    const int rc = sqlite3_step(impl_->has.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->ReadFailed(key);
    return rc == SQLITE_ROW;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    return impl_->Write(key, StoredValue(std::in_place_type<int>, value));
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return impl_->Write(key, StoredValue(std::in_place_type<float>, value));
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Write(key, StoredValue(std::in_place_type<std::string>, value));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    impl_->warnedKeys.erase(std::string(key));
    return impl_->Delete(impl_->remove.get(), key);
}

bool KeyValueStore::DeleteAll() {
    impl_->warnedKeys.clear();
    return impl_->Delete(impl_->removeAll.get(), "(all keys)");
}

std::optional<KeyValueStore::Entry> KeyValueStore::GetEntry(std::string_view key) const {
    std::optional<StoredValue> value = impl_->Find(key);
    if (!value) return std::nullopt;
    return Entry{std::string(key), TypeOf(*value), ValueText(*value)};
}

std::vector<KeyValueStore::Entry> KeyValueStore::List() const {
    std::vector<Entry> entries;
    if (!impl_->list) return entries;
    ResetOnExit reset(impl_->list.get());
    Rows rows;
    int skipped = 0;
    if (ReadRows(impl_->list.get(), rows, skipped) != SQLITE_DONE) impl_->ReadFailed("(all keys)");
    if (skipped > 0) {
        Log::Warning("Save store '{}' leaves out {} entries whose value does not match its type",
                     impl_->Name(), skipped);
    }
    for (auto& [key, value] : rows) {
        entries.push_back(Entry{std::move(key), TypeOf(value), ValueText(value)});
    }
    return entries;
}

bool KeyValueStore::IsPersistent() const {
    return !impl_->file.empty();
}

const fs::path& KeyValueStore::FilePath() const {
    return impl_->file;
}

std::string_view KeyValueStore::TypeName(ValueType type) {
    switch (type) {
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::Text:
            return "text";
    }
    return "?";
}

}  // namespace rf
