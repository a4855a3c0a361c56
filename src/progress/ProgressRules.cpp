#include "progress/ProgressRules.h"

#include "platform/store/KeyValueStore.h"
#include "progress/SaveKeys.h"

#include <cstdint>
#include <optional>

namespace rf {

int AddWrapping(int a, int b) {
    // Unsigned arithmetic wraps by definition; the conversion back is modular in C++20.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int AddToStoredInt(KeyValueStore& store, std::string_view key, int amount) {
    // The store adds in one statement: another process of the game on the same save
    // (or the `store` command) cannot slip a write between a read and a write here.
    if (const std::optional<int> sum = store.AddInt(key, amount)) return *sum;
    return AddWrapping(store.GetInt(key, 0), amount);  // the failed write has been logged
}

bool HasLevelCounters(int mode) { return !keys::LevelCounterKey(mode).empty(); }

int ReadLevelCounter(const KeyValueStore& store, int mode) {
    const auto key = keys::LevelCounterKey(mode);
    return key.empty() ? 0 : store.GetInt(key, 0);
}

int ReadUnlockCounter(const KeyValueStore& store, int mode) {
    const auto key = keys::UnlockCounterKey(mode);
    return key.empty() ? 0 : store.GetInt(key, 0);
}

bool IsLevelUnlocked(const KeyValueStore& store, int mode, int levelIndex) {
    return levelIndex >= 0 && levelIndex <= ReadUnlockCounter(store, mode);
}

void SelectLevel(KeyValueStore& store, int mode, int buttonNumber) {
    const auto key = keys::LevelCounterKey(mode);
    if (!key.empty()) store.SetInt(key, buttonNumber - 1);
}

bool ApplyUnlockRule(KeyValueStore& store, int mode) {
    const auto levelKey = keys::LevelCounterKey(mode);
    const auto unlockKey = keys::UnlockCounterKey(mode);
    if (levelKey.empty() || unlockKey.empty()) return false;
    const int level = store.GetInt(levelKey, 0);
    const int unlocked = store.GetInt(unlockKey, 0);
    if (level != unlocked) return false;
    store.SetInt(unlockKey, AddWrapping(unlocked, 1));
    return true;
}

bool AdvanceLevelCounter(KeyValueStore& store, int mode) {
    const auto key = keys::LevelCounterKey(mode);
    if (key.empty()) return false;
    AddToStoredInt(store, key, 1);
    return true;
}

bool IsLastLevelReached(const KeyValueStore& store) {
    bool reached = false;
    // Every counter is read, in the order the game reads them.
    for (auto key : keys::kAllLevelCounters)
        if (store.GetInt(key, 0) == kLastLevelIndex) reached = true;
    return reached;
}

WinOutcome ApplyWinRules(KeyValueStore& store, int mode, int levelNo, int points) {
    WinOutcome outcome;
    AddToStoredInt(store, keys::kLevelPoints, points);
    if (levelNo >= kLastLevelIndex)
        outcome.hideNext = IsLastLevelReached(store);
    else
        outcome.unlocked = ApplyUnlockRule(store, mode);
    return outcome;
}

}  // namespace rf
