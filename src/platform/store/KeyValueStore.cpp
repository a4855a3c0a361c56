/*
 * Keeps typed values under text keys in a SQLite table, with rules for types, checksums and
 * failures around it. The public methods are thin and pass to Impl, which holds the connection,
 * the file path and the prepared statements. Value reads go through Find, which tests the checksum
 * before it decodes; writes and deletes that succeed end in Written, which clears the failure
 * state and may run the flush hook. Opening a file for writing takes a lock, finishes a repair
 * that was cut off, then tries the file, and falls back to a store in memory.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/log/Log.h"
#include "platform/store/SaveOpening.h"
#include "platform/store/SaveRepair.h"
#include "platform/store/WriteFailureLog.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <variant>

namespace rf {
namespace fs = std::filesystem;

namespace {

// One hook serves all stores of the process. As a function-local static it is built at first use,
// so it can be set before any store exists.
std::function<void()>& FlushHook() {
    static std::function<void()> hook;
    return hook;
}

// The file's rows, types and the opening machinery.
using namespace savefile;

// Resets a cached statement when a call ends: a statement left on a row would keep
// its read transaction open and hide the writes of other processes.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        // A reset keeps the bound values. Without this line a parameter left unbound by the next
        // call would still carry the old value instead of NULL.
        sqlite3_clear_bindings(statement_);
    }
    // Copying is barred because two guards on one statement would reset it twice, the first time
    // while it may still be in use.
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
    // makes SQLite take its own copy of the key. The statements that take a key have it as
    // parameter 1.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

KeyValueStore::ValueType TypeOf(const StoredValue& value) {
    // Indexed by the variant's alternative, so the order here must follow that of StoredValue: a
    // float has index 1 and gives Float. A change to one needs the same change to the other.
    constexpr KeyValueStore::ValueType kByIndex[] = {KeyValueStore::ValueType::Int,
                                                     KeyValueStore::ValueType::Float,
                                                     KeyValueStore::ValueType::Text};
    return kByIndex[value.index()];
}

std::string ValueText(const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
    // fmt writes the fewest digits that read back as the same float: 0.1f gives "0.1".
    if (const float* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
    return std::get<std::string>(value);
}

}  // namespace

struct KeyValueStore::Impl {
    // Declared before the statements because members are destroyed in reverse order: the
    // statements go first, while their connection is still open.
    Database db;
    // An empty path marks a store in memory. Name, Committed, Checkpoint and IsPersistent all
    // decide by it.
    fs::path file;
    bool withSums;  // false only for a format-1 save opened to read
    Statement get;
    Statement has;
    Statement set;
    Statement add;
    Statement remove;
    Statement removeAll;
    Statement list;
    // Keys that have had their warning, whether for damage or for a wrong type. Deleting a key
    // takes it out again; writing it does not.
    mutable std::unordered_set<std::string> warnedKeys;
    mutable bool readFailureLogged = false;
    // Goes up when Damaged meets a key that has had no warning yet. Deletes do not lower it.
    mutable int damagedEntries = 0;
    WriteFailureLog writeFailures;

    // The write-failure label is made from the member `file`, since `path` has been moved from by
    // then. That works because `file` is declared, and so initialised, before writeFailures.
    Impl(Database database, fs::path path, bool sums)
        : db(std::move(database)),
          file(std::move(path)),
          withSums(sums),
          writeFailures(file.empty() ? "(in memory)" : file.string()) {
        // Without sums the query selects a literal NULL in that place. The column numbers stay the
        // same, and SumHolds accepts the NULL as a sum that holds.
        const std::string sum = withSums ? "sum" : "NULL";
        // The key is selected again as column 3 because the checksum covers it, so the test runs
        // on the key as stored.
        get = Prepare(db.get(), fmt::format("SELECT type, value, {}, key FROM kv WHERE key = ?1",
                                            sum).c_str());
        has = Prepare(db.get(), "SELECT 1 FROM kv WHERE key = ?1");
        // `excluded` is the row that was offered, so on a key that exists the type, value and sum
        // are replaced together. rf_entry_sum is no SQLite built-in: it must be registered on the
        // connection before this is prepared.
        set = Prepare(db.get(),
                      "INSERT INTO kv (key, type, value, sum) VALUES (?1, ?2, ?3,"
                      " rf_entry_sum(?1, ?2, ?3)) ON CONFLICT (key) DO UPDATE SET"
                      " type = excluded.type, value = excluded.value, sum = excluded.sum");
        // One statement, so that two processes adding to one key never lose an amount.
        // The sum wraps at 32 bits as the game's counters do. A key that holds another
        // type, or whose entry is damaged, reads as 0 and so becomes the amount.
        add = Prepare(db.get(),
                      "INSERT INTO kv (key, type, value, sum) VALUES (?1, 0, ?2,"
                      " rf_entry_sum(?1, 0, ?2)) ON CONFLICT (key) DO UPDATE SET"
                      " type = 0,"
                      " value = CASE WHEN kv.type = 0 AND typeof(kv.value) = 'integer'"
                      "   AND kv.value BETWEEN -2147483648 AND 2147483647"
                      "   AND (kv.sum IS NULL OR kv.sum = rf_entry_sum(kv.key, kv.type, kv.value))"
                      " THEN ((kv.value + excluded.value + 2147483648) % 4294967296 + 4294967296)"
                      "   % 4294967296 - 2147483648 ELSE excluded.value END,"
                      " sum = NULL RETURNING value");
        remove = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1");
        removeAll = Prepare(db.get(), "DELETE FROM kv");
        // Here the key is column 0 and the type column 1, while `get` starts with the type. Column
        // numbers cannot be carried from one query to the other.
        list = Prepare(db.get(),
                       fmt::format("SELECT key, type, value, {} FROM kv ORDER BY key", sum).c_str());
        // A statement that failed to prepare does not stop the store from being built. The methods
        // test their own statement before use, so a read then gives its default and a write
        // reports failure.
        if (!get || !has || !set || !add || !remove || !removeAll || !list) {
            Log::Error("Save store '{}' cannot prepare its queries: {}", Name(),
                       ErrorText(db.get()));
        }
        // The increment's new value is known only inside the statement: its checksum is
        // set by a second statement of the same transaction.
        addSum = Prepare(db.get(), "UPDATE kv SET sum = rf_entry_sum(key, type, value) WHERE key = ?1");
    }

    // Works from the columns already stored, so it needs only the key bound. Add runs it right
    // after `add`, which leaves the sum of an existing key at NULL.
    Statement addSum;

    std::string Name() const { return file.empty() ? "(in memory)" : file.string(); }

    // A failing read is logged once until reads work again: the game may read every frame.
    void ReadFailed(std::string_view key) const {
        if (readFailureLogged) return;
        readFailureLogged = true;
        Log::Error("Save store '{}' cannot read key '{}' ({}); using the default", Name(), key,
                   ErrorText(db.get()));
    }

    void WarnOnce(std::string_view key, std::string_view what) const {
        // emplace gives false for a key already in the set, whatever the earlier warning said, so
        // a key gets one line in all until a delete clears it.
        if (!warnedKeys.emplace(key).second) return;
        Log::Warning("Save key '{}' {}; using the default", key, what);
    }

    // Whether the row's checksum (column `sumColumn`) holds; NULL, an entry carried over
    // from a format-1 save and not written since, holds.
    static bool SumHolds(sqlite3_stmt* statement, int keyColumn, int typeColumn, int valueColumn,
                         int sumColumn) {
        if (sqlite3_column_type(statement, sumColumn) == SQLITE_NULL) return true;
        // The sum is worked out afresh from the row's key, type and value, so a change in any of
        // the three shows up as a mismatch.
        return ColumnSum(statement, keyColumn, typeColumn, valueColumn) ==
               sqlite3_column_int64(statement, sumColumn);
    }

    void Damaged(std::string_view key) const {
        // Tested before counting, so a damaged key that is read every frame counts once. WarnOnce
        // then adds the key to the set.
        if (warnedKeys.contains(std::string(key))) return;
        ++damagedEntries;
        WarnOnce(key, fmt::format("in '{}' is damaged (its checksum does not match; {} damaged "
                                  "entries found this session)",
                                  Name(), damagedEntries));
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
        // A row and "no row" both prove that reading works, so the next failure will be logged
        // again.
        readFailureLogged = false;
        if (rc == SQLITE_DONE) return std::nullopt;
        // The numbers follow the `get` query: key 3, type 0, value 1, sum 2. The test comes before
        // Decode so that altered bytes are reported as damage and not as a wrong type.
        if (!SumHolds(get.get(), 3, 0, 1, 2)) {
            Damaged(key);
            return std::nullopt;
        }
        std::optional<StoredValue> value = Decode(get.get(), 0, 1);
        if (!value) WarnOnce(key, "holds a value that does not match its type");
        return value;
    }

    template <typename T>
    T Read(std::string_view key, T def, std::string_view asked) const {
        // nullopt covers an absent key as well as one Find could not read. Find has done any
        // logging by then, so the default is returned without another message.
        std::optional<StoredValue> value = Find(key);
        if (!value) return def;
        // get_if matches the exact alternative and converts nothing: if the key holds the float
        // 2.0, GetInt with default 7 gives 7, not 2.
        if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
        WarnOnce(key, fmt::format("holds {}, read as {}", TypeName(TypeOf(*value)), asked));
        return def;
    }

    bool Write(std::string_view key, const StoredValue& value) {
        if (!set) return Failed("save", key);
        ResetOnExit reset(set.get());
        BindKey(set.get(), key);
        BindValue(set.get(), 2, 3, value);
        // Outside a transaction SQLite commits as this step ends, so SQLITE_DONE means the write
        // is committed. Inside Insert it is only one part of the open transaction.
        if (sqlite3_step(set.get()) != SQLITE_DONE) return Failed("save", key);
        Written(key);
        return true;
    }

    // A change outside an open transaction is committed when its step returns.
    bool Committed(bool ok) const {
        // sqlite3_get_autocommit gives 0 while a transaction is open, so a write in the middle of
        // one skips the hook. Stores in memory skip it too, having no file to flush.
        if (ok && !file.empty() && sqlite3_get_autocommit(db.get()) && FlushHook()) FlushHook()();
        return ok;
    }

    std::optional<int> Add(std::string_view key, int amount) {
        if (!add || !addSum) {
            Failed("add to", key);
            return std::nullopt;
        }
        // IMMEDIATE takes the write lock at once, so no other process can write between the two
        // statements below, and a lock that cannot be had shows up before anything has changed.
        if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Failed("add to", key);
            return std::nullopt;
        }
        std::optional<int> result;
        {
            // The block limits the guard's life, so `add` is reset before the checksum statement
            // runs and before the transaction ends.
            ResetOnExit reset(add.get());
            BindKey(add.get(), key);
            sqlite3_bind_int(add.get(), 2, amount);
            if (sqlite3_step(add.get()) == SQLITE_ROW) {
                // The statement has already wrapped the sum. For 2147483647 plus 1, adding
                // 2147483648 gives 4294967296, whose remainder is 0, and the result is
                // -2147483648. For -2147483648 minus 1 the first remainder is -1; adding
                // 4294967296 before the second one makes it 4294967295, and the result is
                // 2147483647.
                result = sqlite3_column_int(add.get(), 0);
                // RETURNING delivers the value as a row, so a second step is needed to reach the
                // end of the statement. If that fails, the value is dropped and the transaction is
                // rolled back.
                if (sqlite3_step(add.get()) != SQLITE_DONE) result.reset();
            }
        }
        if (result) {
            ResetOnExit reset(addSum.get());
            BindKey(addSum.get(), key);
            // Clearing the result here sends the code to the ROLLBACK, so a new value is not kept
            // without its checksum.
            if (sqlite3_step(addSum.get()) != SQLITE_DONE) result.reset();
        }
        // With no result the COMMIT is not even tried, because || stops at the first true operand.
        if (!result || sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Reported before the ROLLBACK, since the error text is taken from the connection and
            // another call on it would replace that text.
            Failed("add to", key);
            // Without this the connection could stay inside the transaction, and the next BEGIN
            // IMMEDIATE would fail.
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return std::nullopt;
        }
        Written(key);
        return result;
    }

    // Every acknowledged change passes here: the disk is writable again, and a change
    // outside an open transaction is handed to the flush hook.
    void Written(std::string_view) {
        writeFailures.Succeeded();
        Committed(true);
    }

    // Runs a delete; `key` is bound when the statement takes one.
    bool Delete(sqlite3_stmt* statement, std::string_view key) {
        if (statement == nullptr) return Failed("delete", key);
        ResetOnExit reset(statement);
        // DeleteAll's statement has no parameter. The text it passes as `key` serves only the
        // failure message.
        if (sqlite3_bind_parameter_count(statement) > 0) BindKey(statement, key);
        // Deleting a key that is not there also ends in SQLITE_DONE, so it counts as success.
        if (sqlite3_step(statement) != SQLITE_DONE) return Failed("delete", key);
        Written(key);
        return true;
    }

    bool Failed(std::string_view action, std::string_view key) {
        writeFailures.Failed(action, key, ErrorText(db.get()));
        // The fixed false lets callers report and return in one line.
        return false;
    }

    // Carries entries over in one transaction (what was read from a save kept as it is).
    void Insert(const Rows& rows) {
        if (rows.empty()) return;
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        // A row that cannot be written is logged by Write, and the loop goes on with the rest.
        for (const auto& [key, value] : rows) Write(key, value);
        Committed(sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK);
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete: unique_ptr needs the full type to delete it, and the
// header only declares it.
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    Database db = OpenDatabase({}, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A new database in memory has no tables, so the schema is created each time. If that fails,
    // the error is logged and a store is still returned, not null.
    if (sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("Save store in memory cannot be set up: {}", ErrorText(db.get()));
    }
    // The constructor is private, so make_unique cannot call it; a member function can use `new`
    // directly.
    return std::unique_ptr<KeyValueStore>(
        new KeyValueStore(std::make_unique<Impl>(std::move(db), fs::path(), true)));
}

// The branches all end in a store: on the file when an attempt is Ready, otherwise in memory with
// whatever rows could be read. The order of folder, lock, unfinished repair and opening has to
// stay, since the later steps rely on the earlier ones.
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
            new KeyValueStore(std::make_unique<Impl>(std::move(db), file, true)));
    };

    std::error_code ec;
    // A bare file name has no parent path and needs no folder. A folder that already exists is not
    // an error, so `ec` is set only on real trouble.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        return inMemory({}, fmt::format("Save folder '{}' cannot be created ({})",
                                        file.parent_path().string(), ec.message()));
    }

    // Held until the function returns, so judging, repairing and opening the repaired file again
    // all happen under one lock.
    OpenLock lock(file);
    if (lock.TimedOut()) {
        // Without the lock the file is only read, not repaired, as the other process may be
        // working on it.
        return inMemory(ReadOnlyRows(file),
                        fmt::format("Save file '{}' is held by another process of the game that "
                                    "has been opening it for more than {} s",
                                    file.string(), OpenLock::kWait.count() / 1000));
    }
    // Comes before the first TryOpen, so that the remains of a stopped repair are settled before
    // the file is judged. An empty optional means there was no repair to finish.
    if (std::optional<RepairOutcome> finished = FinishInterruptedRepair(file)) {
        if (!finished->done) {
            return inMemory(ReadOnlyRows(file),
                            fmt::format("Save file '{}' was being repaired when the game stopped, "
                                        "and the repair cannot be finished ({})",
                                        file.string(), finished->error));
        }
        Log::Warning("Save file '{}' was being repaired when the game stopped; finished the "
                     "repair (the damaged save is kept as '{}')",
                     file.string(), finished->aside.string());
    }
    // Comes before TryOpen because SQLite may replay or reset the journal on opening, and the
    // damage could then no longer be seen. A missing file is skipped.
    if (fs::is_regular_file(file, ec)) ReportDamagedJournal(file);
    // The file judged damaged is moved only while it is still the one at the path.
    // Under the lock nothing of ours replaces it; a second look costs one stat.
    for (int attempt = 0;; ++attempt) {
        // Taken before the file is opened, so that a swap during TryOpen shows up in the
        // comparison further down.
        const std::optional<FileId> judged = IdOf(file);
        OpenResult opened = TryOpen(file);
        if (opened.outcome == OpenOutcome::Ready) return onFile(std::move(opened.db));
        if (opened.outcome == OpenOutcome::Newer) {
            // Nothing is written over a save the player may still take back to the newer game.
            return inMemory(ReadOnlyRows(file),
                            fmt::format("Save file '{}' is from a newer version of the game ({}) "
                                        "and is left as it is",
                                        file.string(), opened.reason));
        }
        // Only Damaged leads on to a repair. A file that is merely Unavailable stays where it is.
        if (opened.outcome != OpenOutcome::Damaged) {
            const std::string why = fmt::format(
                "Save file '{}' cannot be opened for writing ({})", file.string(), opened.reason);
            return inMemory(ReadOnlyRows(file), why);
        }
        // If the path now leads to another file, the verdict belongs to the old one and the new
        // file is judged afresh. Attempts 0, 1 and 2 may loop; attempt 3 goes on whatever the
        // comparison says.
        if (IdOf(file) != judged && attempt < 3) continue;

        // Has to run before the repair, which moves the damaged file away. It starts from the rows
        // TryOpen had already collected.
        const Rows salvaged = Salvage(file, std::move(opened.salvaged));
        const std::string what = fmt::format("Save file '{}' was not a readable save ({})",
                                             file.string(), opened.reason);
        const RepairOutcome repaired = RepairDamagedSave(file, salvaged);
        if (!repaired.done) {
            return inMemory(salvaged,
                            fmt::format("{} and cannot be replaced by a repaired save ({})", what,
                                        repaired.error));
        }
        // The repaired save goes through the same checks as any other. Should it fail them, the
        // salvaged rows are still in hand for a store in memory.
        OpenResult fresh = TryOpen(file);
        if (fresh.outcome != OpenOutcome::Ready) {
            return inMemory(
                salvaged,
                fmt::format("{}, was moved to '{}', and the repaired save cannot be opened ({})",
                            what, repaired.aside.string(), fresh.reason));
        }
        const std::string kept =
            salvaged.empty()
                ? std::string(", with no entry that could be kept")
                : fmt::format(", keeping the {} entries that could still be read",
                              salvaged.size());
        Log::Warning("{}; moved it to '{}' and started a fresh save{}", what,
                     repaired.aside.string(), kept);
        return onFile(std::move(fresh.db));
    }
}

KeyValueStore::ReadOpen KeyValueStore::OpenForReading(const fs::path& file) {
    ReadOpen result;
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        const fs::file_status status = fs::status(folder, ec);
        // A missing folder is no failure here: it falls through, and TryOpen judges the path.
        // Other errors, such as a refused permission, stop at this point so that they are not
        // taken for an empty save.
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
    // No lock is taken and no folder created on this path, in keeping with the promise to change
    // nothing.
    OpenResult opened = TryOpen(file, Access::ReadOnly);
    switch (opened.outcome) {
        case OpenOutcome::Ready:
            // `withSums` is passed on from the opened file, so that Impl leaves the sum column out
            // of its read queries for a format-1 save.
            result.status = ReadStatus::Ready;
            result.store = std::unique_ptr<KeyValueStore>(new KeyValueStore(
                std::make_unique<Impl>(std::move(opened.db), file, opened.withSums)));
            break;
        case OpenOutcome::Newer:
            // Read as it stands, through a copy of its entries: nothing can reach the file.
            result.status = ReadStatus::Ready;
            result.store = OpenInMemory();
            result.store->impl_->Insert(ReadOnlyRows(file));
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
    // The last resort when neither HOME nor the user database gives a folder: the save then goes
    // below the current directory.
    fs::path home = ".";
    // A HOME that is set but empty counts as unset. With HOME=/home/player the result is
    // /home/player/.local/share/robotforms.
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
    // The default is copied into a string because Read returns its result by value.
    return impl_->Read<std::string>(key, std::string(def), "text");
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!impl_->has) return false;
    ResetOnExit reset(impl_->has.get());
    BindKey(impl_->has.get(), key);
    // Looks only for the row, not at its sum or type, so a damaged key gives true here while the
    // getters return their default. A failed read gives false.
    const int rc = sqlite3_step(impl_->has.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->ReadFailed(key);
    return rc == SQLITE_ROW;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    // Naming the alternative fixes the type that is stored, with no overload resolution between
    // int and float.
    return impl_->Write(key, StoredValue(std::in_place_type<int>, value));
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return impl_->Write(key, StoredValue(std::in_place_type<float>, value));
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // std::string takes a string_view only by explicit construction, so the alternative is named
    // and built in place.
    return impl_->Write(key, StoredValue(std::in_place_type<std::string>, value));
}

std::optional<int> KeyValueStore::AddInt(std::string_view key, int amount) {
    return impl_->Add(key, amount);
}

bool KeyValueStore::Checkpoint() {
    // A store in memory has no journal to fold, so there is nothing that could fail.
    if (impl_->file.empty()) return true;
    // TRUNCATE copies the journal's frames into the save and then cuts the journal to zero length.
    // It needs other readers and writers out of the way and otherwise reports busy.
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // Another process reading the save keeps the journal; its frames stay safe in it.
    Log::Warning("Save store '{}' cannot fold its journal into the save now ({})", impl_->Name(),
                 ErrorText(impl_->db.get()));
    return false;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    // Forgets the warning so that a key stored anew under this name can warn again. This happens
    // even when the delete itself then fails.
    impl_->warnedKeys.erase(std::string(key));
    return impl_->Delete(impl_->remove.get(), key);
}

bool KeyValueStore::DeleteAll() {
    impl_->warnedKeys.clear();
    return impl_->Delete(impl_->removeAll.get(), "(all keys)");
}

std::optional<KeyValueStore::Entry> KeyValueStore::GetEntry(std::string_view key) const {
    // Uses the same Find as the getters, so a damaged entry gives nullopt and its single warning.
    // No type is asked for, so a mismatch cannot arise.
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
    // Rows collected before a failure are still returned, so after a logged error the list may be
    // incomplete.
    if (ReadRows(impl_->list.get(), rows, skipped) != SQLITE_DONE) impl_->ReadFailed("(all keys)");
    if (skipped > 0) {
        Log::Warning("Save store '{}' leaves out {} entries that are damaged or whose value does "
                     "not match its type",
                     impl_->Name(), skipped);
    }
    for (auto& [key, value] : rows) {
        // `rows` is local and not used again, so the keys are moved out instead of copied.
        entries.push_back(Entry{std::move(key), TypeOf(value), ValueText(value)});
    }
    return entries;
}

void KeyValueStore::SetFlushHook(std::function<void()> hook) {
    // Takes effect at once for stores that are already open, since they share the hook. An empty
    // function turns it off, because Committed tests it before the call.
    FlushHook() = std::move(hook);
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
    // Reached only by a value outside the enum, such as one made by a cast. With no default label,
    // compilers can warn when a new type lacks a case.
    return "?";
}

}  // namespace rf
