#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

// The game's persistent key-value store: text keys mapped to a 32-bit signed integer,
// a 32-bit float or a text, kept in one SQLite file of the save folder.
//
// Reads:
// - An absent key reads as the caller's default.
// - A key that holds another type than the one asked for also reads as the default
//   (an int read of a float key, a text read of an int key, ...). The first such
//   read of each key logs one warning; later ones stay quiet, since the game may
//   read the same key every frame.
// - Every read goes to the file, so a second store object on the same file (another
//   process of the game, the `store` command) sees each write as soon as it returns.
//
// Writes:
// - A write replaces the key's value and its type: SetFloat on an int key turns it
//   into a float key.
// - Each write is its own transaction and is durable against a crash of the game
//   when the call returns. The file uses a WAL journal with synchronous=NORMAL: a
//   committed write has been handed to the operating system, so killing the process
//   right after it loses nothing, and the next open replays the journal. What it
//   does not promise is surviving a power cut or a kernel crash in the moment after
//   the write (the journal is flushed to disk at checkpoints, not at every commit):
//   a disk flush per write (synchronous=FULL) would cut the store to a few thousand
//   writes a second, against tens of thousands without. Neither kind of crash can
//   leave the file corrupt.
// - A failed write logs an error and returns false; nothing is thrown.
//
// Every entry carries a checksum of its key, type and value. An entry whose checksum
// fails (a byte of the file damaged) reads as absent, the caller's default, and is
// reported once per key with the count of such entries. Entries of an older save
// carry none until they are written.
//
// A write that fails is said once; while writes keep failing, once a minute with a
// count, and when a write works again (WriteFailureLog).
//
// Floats are kept as SQLite reals, which hold every float value exactly; NaN, which
// SQLite cannot store as a real, is kept as a NULL of a float key and reads back as
// NaN.
//
// Opening never fails: a file that is not a readable save is moved aside under a
// dated name (with its journal files) and a fresh save is started with every entry
// that can still be read from it (through SQLite, and page by page where SQLite
// gives up, as for a file cut short). When no file can be opened for writing the
// store runs in memory for this session (IsPersistent() tells), with the entries a
// read-only save holds; so it does for a save of a newer version of the game, which
// is never changed. A journal that is damaged beside a good save is reported with
// the number of frames lost. Each of these cases logs one line. Replacing a damaged
// save is safe against a kill at any moment (SaveRepair.h), and an empty save file
// beside a journal is read from the journal instead of being taken for a new save.
//
// One store object is used from one thread at a time.
class KeyValueStore {
  public:
    enum class ValueType { Int, Float, Text };

    struct Entry {
        std::string key;
        ValueType type = ValueType::Int;
        std::string value;  // The value as text; floats in their shortest exact form.
    };

    static constexpr std::string_view kSaveFileName = "save.db";

    // Opens (or creates) the save at `file`, creating its folder if missing. Two
    // processes that open one save at once take turns (a lock file beside it), so
    // neither moves aside a save the other has just started.
    [[nodiscard]] static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);

    enum class ReadStatus { Ready, Empty, Damaged, Unavailable };
    struct ReadOpen {
        ReadStatus status = ReadStatus::Unavailable;
        std::unique_ptr<KeyValueStore> store;  // set for Ready, and an empty one for Empty
        std::string reason;                    // why not, for Damaged and Unavailable
    };
    // Opens the save at `file` only to read it: nothing is created, moved or
    // repaired. A missing or empty save is Empty; a file that OpenFile would move
    // aside is Damaged. A save in a read-only place is read as it stands.
    [[nodiscard]] static ReadOpen OpenForReading(const std::filesystem::path& file);
    // A store that lives as long as the object; for tests and for the fallback.
    [[nodiscard]] static std::unique_ptr<KeyValueStore> OpenInMemory();
    // $XDG_DATA_HOME/robotforms, or ~/.local/share/robotforms when that is unset.
    static std::filesystem::path DefaultSaveDir();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    [[nodiscard]] int GetInt(std::string_view key, int def = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0.f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = "") const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Each returns whether the change reached the store; callers in the game may
    // ignore it, since the failure has been logged.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Adds `amount` to an int key in one statement of the store, so that two processes
    // adding to one key at once both count (a read and a write would lose one of
    // them). The sum wraps at 32 bits; an absent key, one of another type or a
    // damaged one counts as 0. Returns the new value, or nullopt when the write failed.
    std::optional<int> AddInt(std::string_view key, int amount);
    // Folds the journal into the save file and empties it: for the moment the game
    // goes to the background, after which the system may end it without a word.
    // False (logged) when another process holds the save and the journal stays.
    bool Checkpoint();

    // The entry of `key` whatever its type; nullopt when absent or unreadable.
    [[nodiscard]] std::optional<Entry> GetEntry(std::string_view key) const;
    // Every entry, sorted by key (byte order of the UTF-8 text).
    [[nodiscard]] std::vector<Entry> List() const;

    // False when the store runs in memory, either asked for or as the fallback.
    bool IsPersistent() const;
    // The file in use; empty for a store in memory.
    const std::filesystem::path& FilePath() const;

    static std::string_view TypeName(ValueType type);

    // Called after each committed write or delete of a store on a file. Where the
    // operating system's copy is not yet the lasting one (the browser's file system
    // lives in memory until it is written to IndexedDB), the hook starts that flush;
    // the durability the browser gives is stated at the host (platform/device/Host.h).
    static void SetFlushHook(std::function<void()> hook);

  private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace rf
