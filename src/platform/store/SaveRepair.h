#pragma once

#include "platform/store/SaveFileScan.h"

#include <filesystem>
#include <optional>
#include <string>

// Putting a salvaged save in place of a damaged one so that a kill (or a power cut)
// at any moment leaves either the damaged save, which the next start repairs again,
// or the salvaged one, never an empty save. Internal to the store; called under the
// open lock.
//
// The steps, each one file operation:
//  1. the kept entries are written into `save.db.salvage-new`, which is flushed to disk;
//  2. it is renamed to `save.db.salvaged-STAMP` and the folder flushed: from here on
//     the repair is decided, and the next start finishes it if this one cannot;
//  3. the damaged save's journal files, then the save itself, are moved to
//     `save.db.damaged-STAMP-wal`, `-shm` and `save.db.damaged-STAMP`;
//  4. `save.db.salvaged-STAMP` is renamed to `save.db` and the folder flushed.
// A journal of the damaged save is never left beside the salvaged one: SQLite would
// replay it into the new file.
namespace rf::savefile {

struct RepairOutcome {
    bool done = false;
    std::filesystem::path aside;  // where the damaged save now is
    std::string error;            // why not, when not done
};

// Replaces the damaged save at `file` by a save holding `rows`.
[[nodiscard]] RepairOutcome RepairDamagedSave(const std::filesystem::path& file, const Rows& rows);

// Finishes a repair that a stopped process had decided (a `save.db.salvaged-*`
// beside the save) and clears a half-written `save.db.salvage-new`. Returns the
// outcome when there was a repair to finish.
[[nodiscard]] std::optional<RepairOutcome> FinishInterruptedRepair(
    const std::filesystem::path& file);

// For tests of the steps above: called with a step's name just before each file
// operation of a repair. Null (the default) for none.
using RepairStepHook = void (*)(const char* step);
void SetRepairStepHook(RepairStepHook hook);

}  // namespace rf::savefile
