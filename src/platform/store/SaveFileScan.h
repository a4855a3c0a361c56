#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Reading a save file byte by byte, below SQLite: for the cases where SQLite itself
// gives up on a file (a save cut short, a damaged page on the way to the rows) or
// where it would say nothing (a damaged write-ahead journal, whose frames after the
// damage it drops without a word). Used by the store while it opens a save.
namespace rf::savefile {

using StoredValue = std::variant<int, float, std::string>;
using Rows = std::vector<std::pair<std::string, StoredValue>>;

// Type codes of the `type` column, as written in the file.
inline constexpr int kTypeInt = 0;
inline constexpr int kTypeFloat = 1;
inline constexpr int kTypeText = 2;

// Marks a SQLite file as a save of this game ("RFKV") and gives its layout version.
inline constexpr std::int32_t kApplicationId = 0x52464B56;
inline constexpr std::int32_t kSchemaVersion = 1;

// Every entry of the key table that can still be decoded from the pages of `file`
// and the committed frames of its journal (`file-wal`), page by page: pages that
// are missing (a file cut short) or unreadable are skipped, the rest give their
// rows. Nothing when the file's first page does not mark it as a save of ours in
// the layout this game reads.
Rows SalvageRows(const std::filesystem::path& file);

// What the write-ahead journal beside a save holds that SQLite will not replay.
struct JournalCheck {
    int framesInFile = 0;  // frames of the journal's current generation
    int framesLost = 0;    // of them, the ones after a damaged frame: dropped on open
};

// Inspects `file-wal` without changing it. A journal whose last frame only is torn
// (a write that was under way) counts as sound: that write was never acknowledged.
JournalCheck CheckJournal(const std::filesystem::path& file);

}  // namespace rf::savefile
