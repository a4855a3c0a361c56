#pragma once

#include <string_view>

namespace rf {

class KeyValueStore;

// Game modes, the values under "mode".
inline constexpr int kClassicMode = 0;
inline constexpr int kTankMode = 1;
inline constexpr int kAirMode = 2;
inline constexpr int kAdvancedMode = 3;
inline constexpr int kFreeMode = 4;

// A mode's progression runs through level indices 0 to 18; a win at this index or
// beyond unlocks nothing.
inline constexpr int kLastLevelIndex = 18;

// The progress rules shared by the level scene and the menus. Each reads the store
// when it runs; nothing is cached across scenes.

// 32-bit addition that wraps around past the range instead of overflowing.
int AddWrapping(int a, int b);
// Adds `amount` to the integer under `key` (0 when absent) with wrap-around, in one
// step of the store (KeyValueStore::AddInt). Returns the sum.
int AddToStoredInt(KeyValueStore& store, std::string_view key, int amount);

// Modes 0 to 3 keep a level counter and an unlock counter; free mode and unknown
// values have none.
bool HasLevelCounters(int mode);
// The mode's counters; 0 for a mode without them.
[[nodiscard]] int ReadLevelCounter(const KeyValueStore& store, int mode);
[[nodiscard]] int ReadUnlockCounter(const KeyValueStore& store, int mode);
// Levels 0 up to and including the unlock counter are playable.
bool IsLevelUnlocked(const KeyValueStore& store, int mode, int levelIndex);
// The level list's choice of the level button numbered `buttonNumber` (1-based).
void SelectLevel(KeyValueStore& store, int mode, int buttonNumber);

// The unlock rule: when the mode's level counter equals its unlock counter (the level
// just won is the highest unlocked one) the unlock counter goes up by 1; otherwise, and
// in free mode, nothing changes. Returns whether it unlocked.
bool ApplyUnlockRule(KeyValueStore& store, int mode);
// Next level: the mode's level counter goes up by 1; free mode writes nothing.
// Returns whether a counter was written.
bool AdvanceLevelCounter(KeyValueStore& store, int mode);
// Whether any of the four level counters holds exactly the last level index: the win
// dialog then hides its next-level button, whatever the current mode.
bool IsLastLevelReached(const KeyValueStore& store);

struct WinOutcome {
    bool unlocked = false;  // the unlock counter of the mode went up
    bool hideNext = false;  // the next-level button is to be hidden
};
// Winning a level, in order: "LevelPoints" += points; then, for a level index of 18
// or more, no unlock and the next-level test; otherwise the unlock rule.
WinOutcome ApplyWinRules(KeyValueStore& store, int mode, int levelNo, int points);

}  // namespace rf
