/*
 * Builds a replacement save from salvaged rows and swaps it in by renames, so that a stop between
 * two steps can be picked up later. RepairDamagedSave writes and flushes the new file, gives it
 * its decided name and hands over to Finish; FinishInterruptedRepair looks for such a decided file
 * and enters the same Finish. The file names, with their stamp, carry the state from one run to
 * the next. Failures travel as text in the outcome, and only the last folder flush sets `done`.
 */
#include "platform/store/SaveRepair.h"

#include "platform/store/SaveOpening.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace rf::savefile {
namespace fs = std::filesystem;

namespace {

// A plain global without locking: set it before a repair runs, not while one runs on another
// thread.
RepairStepHook stepHook = nullptr;

void Step(const char* name) {
    if (stepHook != nullptr) stepHook(name);
}

constexpr std::string_view kNewSuffix = ".salvage-new";
constexpr std::string_view kDecidedTag = ".salvaged-";
constexpr std::string_view kAsideTag = ".damaged-";

// Flushes a file or a folder to disk; false with `error` set when it cannot.
bool Flush(const fs::path& path, bool folder, std::string& error) {
    // An empty path is the parent of a bare file name such as `save.db`, so it stands for the
    // current folder.
    const int fd = ::open(path.empty() ? "." : path.c_str(),
                          (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("'{}' cannot be opened to flush it: {}", path.string(),
                            std::strerror(errno));
        return false;
    }
    const bool flushed = ::fsync(fd) == 0;
    if (!flushed) error = fmt::format("'{}' cannot be flushed: {}", path.string(), std::strerror(errno));
    ::close(fd);
    return flushed;
}

bool Rename(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) error = fmt::format("'{}' cannot be renamed to '{}': {}", from.string(), to.string(),
                                ec.message());
    return !ec;
}

// Looks at the link itself, so a symlink whose target is gone still counts as present.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Writes `rows` into a new save at `target`, flushed to disk when this returns true.
bool WriteSave(const fs::path& target, const Rows& rows, std::string& error) {
    {
        // The inner block closes the database before the flush below, so fsync comes after
        // SQLite's last write.
        Database db = OpenDatabase(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_errcode(db.get()) != SQLITE_OK) {
            error = ErrorText(db.get());
            return false;
        }
        // No journal of its own: until it is renamed, a half-written file is nobody's.
        sqlite3_exec(db.get(),
                     "PRAGMA page_size = 1024; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;",
                     nullptr, nullptr, nullptr);
        if (sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = ErrorText(db.get());
            return false;
        }
        // rf_entry_sum gets the same three bound values that are stored, so the checksum matches
        // its row.
        Statement insert = Prepare(db.get(),
                                   "INSERT INTO kv (key, type, value, sum) VALUES (?1, ?2, ?3,"
                                   " rf_entry_sum(?1, ?2, ?3))");
        if (!insert) {
            error = ErrorText(db.get());
            return false;
        }
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : rows) {
            // SQLITE_STATIC makes SQLite read the key from `rows` without a copy.
            sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_STATIC);
            BindValue(insert.get(), 2, 3, value);
            const int rc = sqlite3_step(insert.get());
            sqlite3_reset(insert.get());
            sqlite3_clear_bindings(insert.get());
            // One failed row fails the whole file, so a save with entries missing never gets the
            // decided name.
            if (rc != SQLITE_DONE) {
                error = ErrorText(db.get());
                return false;
            }
        }
        Step("new commit");
        if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = ErrorText(db.get());
            return false;
        }
    }
    Step("new flush");
    return Flush(target, false, error);
}

// Steps 3 and 4 for the decided save `decided`.
RepairOutcome Finish(const fs::path& file, const fs::path& decided, const fs::path& aside) {
    RepairOutcome outcome;
    outcome.aside = aside;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path sibling = file.string() + suffix;
        // Absent files are passed over, which lets a second run resume after the first had moved
        // some of them.
        if (!Exists(sibling)) continue;
        Step(suffix);
        // A journal that cannot be moved is deleted instead; only if that fails too does the
        // repair stop here. After a successful delete the rename's message stays in `error`, so
        // `done` is what tells success.
        if (!Rename(sibling, aside.string() + suffix, outcome.error)) {
            std::error_code ec;
            if (!fs::remove(sibling, ec) || ec) return outcome;  // it would be replayed
        }
    }
    if (Exists(file)) {
        Step("aside");
        if (!Rename(file, aside, outcome.error)) return outcome;
    }
    Step("in place");
    if (!Rename(decided, file, outcome.error)) return outcome;
    // If this flush fails, the salvaged save is already in place but `done` stays false.
    outcome.done = Flush(file.parent_path(), true, outcome.error);
    return outcome;
}

}  // namespace

void SetRepairStepHook(RepairStepHook hook) { stepHook = hook; }

RepairOutcome RepairDamagedSave(const fs::path& file, const Rows& rows) {
    RepairOutcome outcome;
    const fs::path aside = FreeName(file.string() + std::string(kAsideTag) + Stamp());
    // Cut from the aside name rather than taken from Stamp(), so a suffix added by FreeName is
    // kept: for `save.db.damaged-20250102-030405-2`, dropping 7 + 9 characters leaves
    // `20250102-030405-2`.
    const std::string stamp = aside.filename().string().substr(
        file.filename().string().size() + kAsideTag.size());
    const fs::path fresh = file.string() + std::string(kNewSuffix);
    const fs::path decided = file.string() + std::string(kDecidedTag) + stamp;
    std::error_code ec;
    Step("new");
    // SQLITE_OPEN_CREATE does not empty an existing file, so a leftover would be added to.
    fs::remove(fresh, ec);
    if (!WriteSave(fresh, rows, outcome.error)) {
        fs::remove(fresh, ec);
        return outcome;
    }
    Step("decided");
    // If only the flush fails, the remove finds nothing and the decided file stays for
    // FinishInterruptedRepair.
    if (!Rename(fresh, decided, outcome.error) ||
        !Flush(file.parent_path(), true, outcome.error)) {
        fs::remove(fresh, ec);
        return outcome;
    }
    return Finish(file, decided, aside);
}

std::optional<RepairOutcome> FinishInterruptedRepair(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string decidedPrefix = file.filename().string() + std::string(kDecidedTag);
    std::error_code ec;
    fs::remove(file.string() + std::string(kNewSuffix), ec);
    std::optional<fs::path> decided;
    // The iterator resets `ec`, so a failed remove above does not prevent the scan.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Among several decided files the smallest path wins, which for date stamps is the
        // earliest: 20250101-120000 comes before 20250102-090000. One is finished per call.
        if (name.starts_with(decidedPrefix) && (!decided || it->path() < *decided))
            decided = it->path();
    }
    if (!decided) return std::nullopt;
    // Reusing the stamp sends the remaining files to the aside name the stopped run had begun
    // with.
    const std::string stamp = decided->filename().string().substr(decidedPrefix.size());
    return Finish(file, *decided,
                  file.string() + std::string(kAsideTag) + stamp);
}

}  // namespace rf::savefile
