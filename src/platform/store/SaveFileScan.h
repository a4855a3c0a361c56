#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
// Format 2 added the `sum` column; a format-1 save gains it when the game opens it.
inline constexpr std::int32_t kSchemaVersion = 2;
inline constexpr std::int32_t kOldestSchemaVersion = 1;

// How a value column is stored, as far as the entry checksum tells them apart.
enum class ValueKind { Null, Integer, Real, Bytes };

// The checksum kept with each entry: of its key, its type code and its value as
// stored (FNV-1a over a fixed layout of those), so that one damaged byte anywhere in
// the entry shows.
std::int64_t EntrySum(std::string_view key, std::int64_t type, ValueKind kind,
                      std::int64_t integer, double real, std::string_view bytes);

// Every entry of the key table that can still be decoded from the pages of `file`
// and the committed frames of its journal (`file-wal`), page by page: pages that
// are missing (a file cut short) or unreadable are skipped, the rest give their
// rows, except those whose checksum does not hold. Nothing when the file's first
// page does not mark it as a save of ours in a layout this game reads; a save cut to
// nothing is read from its journal alone. The pages walked are the ones the file and
// the journal really hold, whatever page numbers a damaged frame names.
[[nodiscard]] Rows SalvageRows(const std::filesystem::path& file);

// What the write-ahead journal beside a save holds that SQLite will not replay.
struct JournalCheck {
    int framesInFile = 0;  // frames of the journal's current generation
    int framesLost = 0;    // of them, the ones after a damaged frame: dropped on open
    bool headerDamaged = false;  // SQLite drops the whole journal; framesLost as told above
};

// Inspects `file-wal` without changing it. A journal whose last frame only is torn
// (a write that was under way) counts as sound: that write was never acknowledged.
// When the journal's header is damaged SQLite drops every frame; lost are only the
// frames whose page the main file does not already hold as the frame has it (a
// header torn while the journal restarted after a checkpoint loses nothing).
[[nodiscard]] JournalCheck CheckJournal(const std::filesystem::path& file);

}  // namespace rf::savefile
