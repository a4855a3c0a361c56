#include "platform/store/SaveOpening.h"

#include "platform/log/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace rf::savefile {
namespace fs = std::filesystem;

namespace {

// Another process of the game may hold the write lock for the length of one write,
// or the open lock for the length of one open.
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

// `value` has no declared type so that it keeps the storage class each write binds
// (a declared type would give it an affinity that turns the text "12" into 12).
// `sum` is the entry's checksum (EntrySum), NULL in entries carried over from a
// format-1 save until they are next written.
const char* const kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value,"
    " sum INTEGER) WITHOUT ROWID;"
    "PRAGMA application_id = 1380338518;"
    "PRAGMA user_version = 2;"
    "COMMIT;";
const char* const kUpgradeSchema =
    "BEGIN IMMEDIATE;"
    "ALTER TABLE kv ADD COLUMN sum INTEGER;"
    "PRAGMA user_version = 2;"
    "COMMIT;";
static_assert(kApplicationId == 1380338518 && kSchemaVersion == 2, "keep kCreateSchema in step");

void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

void BindValue(sqlite3_stmt* statement, int typeIndex, int valueIndex, const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, typeIndex, kTypeInt);
        sqlite3_bind_int(statement, valueIndex, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(statement, typeIndex, kTypeFloat);
        // NaN is left unbound, so NULL: SQLite cannot keep it as a real.
        if (!std::isnan(*f)) sqlite3_bind_double(statement, valueIndex, static_cast<double>(*f));
        else sqlite3_bind_null(statement, valueIndex);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(statement, typeIndex, kTypeText);
        sqlite3_bind_text(statement, valueIndex, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (db != nullptr) sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

namespace {

// The kind a checksum gives a value, from the storage class SQLite reports for it
// (the same codes for a column and for a function's argument).
ValueKind KindOfStorageClass(int storageClass) {
    switch (storageClass) {
        case SQLITE_INTEGER:
            return ValueKind::Integer;
        case SQLITE_FLOAT:
            return ValueKind::Real;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return ValueKind::Bytes;
        default:
            return ValueKind::Null;
    }
}

// rf_entry_sum(key, type, value): the entry checksum, for statements that compute a
// value in SQL (an increment) and must store its checksum in the same statement.
void EntrySumFunction(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_value* value = args[2];
    const ValueKind kind = KindOfStorageClass(sqlite3_value_type(value));
    // Each value is fetched only in its own storage class: fetching it as another
    // would convert it.
    auto bytesOf = [](sqlite3_value* v) {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(v));
        const auto size = static_cast<std::size_t>(sqlite3_value_bytes(v));
        return data != nullptr ? std::string(data, size) : std::string();
    };
    const std::string key = bytesOf(args[0]);
    const std::int64_t integer = kind == ValueKind::Integer ? sqlite3_value_int64(value) : 0;
    const double real = kind == ValueKind::Real ? sqlite3_value_double(value) : 0.0;
    const std::string bytes = kind == ValueKind::Bytes ? bytesOf(value) : std::string();
    sqlite3_result_int64(context,
                         EntrySum(key, sqlite3_value_int64(args[1]), kind, integer, real, bytes));
}

void RegisterFunctions(sqlite3* db) {
    if (db == nullptr) return;
    sqlite3_create_function_v2(db, "rf_entry_sum", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, EntrySumFunction, nullptr, nullptr, nullptr);
}

}  // namespace

std::int64_t ColumnSum(sqlite3_stmt* statement, int keyColumn, int typeColumn, int valueColumn) {
    const ValueKind kind = KindOfStorageClass(sqlite3_column_type(statement, valueColumn));
    const std::int64_t integer =
        kind == ValueKind::Integer ? sqlite3_column_int64(statement, valueColumn) : 0;
    const double real = kind == ValueKind::Real ? sqlite3_column_double(statement, valueColumn) : 0.0;
    const std::string bytes =
        kind == ValueKind::Bytes ? ColumnBytes(statement, valueColumn) : std::string();
    return EntrySum(ColumnBytes(statement, keyColumn), sqlite3_column_int64(statement, typeColumn),
                    kind, integer, real, bytes);
}

Database OpenDatabase(const fs::path& file, int flags) {
    std::error_code ec;
    // An absolute path can never be taken for a "file:" URI.
    const std::string path = file.empty() ? ":memory:" : fs::absolute(file, ec).string();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw);
    if (rc == SQLITE_OK) sqlite3_extended_result_codes(db.get(), 1);
    RegisterFunctions(db.get());
    return db;
}

namespace {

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
    RegisterFunctions(db.get());
    return db;
}

}  // namespace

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

namespace {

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

}  // namespace

// Built in place: returning a temporary variant trips a false warning of GCC 12.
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

int ReadRows(sqlite3_stmt* statement, Rows& rows, int& skipped) {
    const bool withSums = sqlite3_column_count(statement) >= 4;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (withSums && sqlite3_column_type(statement, 3) != SQLITE_NULL &&
            ColumnSum(statement, 0, 1, 2) != sqlite3_column_int64(statement, 3)) {
            ++skipped;
            continue;
        }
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
    Statement statement = Prepare(db, "SELECT key, type, value, sum FROM kv ORDER BY key");
    if (!statement) statement = Prepare(db, "SELECT key, type, value FROM kv ORDER BY key");
    // Where the reading stops does not matter here: the rows before it are what is kept.
    if (statement) static_cast<void>(ReadRows(statement.get(), rows, skipped));
    return rows;
}

namespace {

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

}  // namespace

OpenResult TryOpen(const fs::path& file, Access access) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) return Failure(OpenOutcome::Damaged, "it is a folder");
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return Failure(OpenOutcome::Damaged, "it is not a regular file");
    }
    const bool writing = access == Access::ReadWrite;
    if (!writing && !fs::exists(status)) return Failure(OpenOutcome::Fresh, "there is no save");
    // SQLite takes an empty file for a new database and deletes the journal beside
    // it, with every entry the journal holds: such a save is read from its journal.
    if (fs::exists(status) && fs::file_size(file, ec) == 0 && !ec) {
        const std::uintmax_t journal = fs::file_size(file.string() + "-wal", ec);
        if (!ec && journal > 32) {
            return Failure(OpenOutcome::Damaged,
                           fmt::format("it is empty beside a journal of {} bytes", journal));
        }
        ec.clear();
    }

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
        // A later version of the game wrote it: it is the player's, only not ours to
        // change. Closing leaves it and its journal as they are.
        if (version > kSchemaVersion) {
            return Failure(OpenOutcome::Newer,
                           fmt::format("it has format {}, this game writes format {}", version,
                                       kSchemaVersion));
        }
        if (version < kOldestSchemaVersion) {
            return Failure(OpenOutcome::Damaged,
                           fmt::format("it has format {}, this game reads formats {} to {}",
                                       version, kOldestSchemaVersion, kSchemaVersion));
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
    const bool withSums = fresh || version >= kSchemaVersion;
    if (!writing) return OpenResult{OpenOutcome::Ready, std::move(db), {}, {}, withSums};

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
    if (!withSums && sqlite3_exec(db.get(), kUpgradeSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string reason = ErrorText(db.get());
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return Failure(OpenOutcome::Unavailable, "its entries cannot gain checksums: " + reason);
    }
    KeepJournalOnClose(db.get(), false);
    return OpenResult{OpenOutcome::Ready, std::move(db), {}, {}, true};
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

fs::path FreeName(const std::string& base) {
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = fmt::format("{}-{}", base, n);
    }
    return target;
}

Rows ReadOnlyRows(const fs::path& file) {
    OpenResult opened = TryOpen(file, Access::ReadOnly);
    if (opened.outcome == OpenOutcome::Newer) return ReadableRows(OpenReadOnly(file).get());
    if (opened.outcome != OpenOutcome::Ready) return {};
    return ReadableRows(opened.db.get());
}

Rows Salvage(const fs::path& file, Rows readable) {
    std::map<std::string, StoredValue> rows(std::make_move_iterator(readable.begin()),
                                            std::make_move_iterator(readable.end()));
    for (auto& row : savefile::SalvageRows(file)) rows.insert(std::move(row));
    return Rows(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

std::optional<FileId> IdOf(const fs::path& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

OpenLock::OpenLock(const fs::path& file) {
    fd_ = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            timedOut_ = errno == EWOULDBLOCK || errno == EINTR;
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

OpenLock::~OpenLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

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
    if (check.headerDamaged) {
        Log::Warning(
            "Save journal '{}' has a damaged header: {} of its {} frames hold writes that the "
            "save file does not, and they are lost; {}",
            journal.string(), check.framesLost, check.framesInFile, kept);
        return;
    }
    Log::Warning(
        "Save journal '{}' is damaged: the last {} of its {} frames cannot be replayed and the "
        "writes they held are lost; {}",
        journal.string(), check.framesLost, check.framesInFile, kept);
}

}  // namespace rf::savefile
