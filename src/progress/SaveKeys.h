#pragma once

#include <string>
#include <string_view>

// Every key of the save store that the game reads or writes, in one place. An absent
// key reads as 0 everywhere in the game, so absence and 0 are the same state.
namespace rf::keys {

inline constexpr std::string_view kMode = "mode";
inline constexpr std::string_view kAdvanced = "advanced";
inline constexpr std::string_view kAir = "air";
inline constexpr std::string_view kVehicleIndex = "VehicleIndex";
inline constexpr std::string_view kTreeIndex = "TreeIndex";

inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr std::string_view kCurrentLevelTankMode = "CurrentLevel_tankMode";
inline constexpr std::string_view kCurrentLevelAir = "CurrentLevel_Air";
inline constexpr std::string_view kCurrentLevelAdvanced = "CurrentLevel_Advanced";

inline constexpr std::string_view kUnlockedLevels = "UnlockedLevels";
inline constexpr std::string_view kUnlockedLevelsTankMode = "UnlockedLevels_tankMode";
inline constexpr std::string_view kUnlockedLevelsAir = "UnlockedLevels_Air";
inline constexpr std::string_view kUnlockedLevelsAdvanced = "UnlockedLevels_Advanced";

inline constexpr std::string_view kLevelPoints = "LevelPoints";
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr std::string_view kTotalGolds = "totalGolds";
inline constexpr std::string_view kRateUs = "rateus";
inline constexpr std::string_view kAdsAccept = "AdsAccept";
inline constexpr std::string_view kIsFirstTime = "IsFirstTime";
inline constexpr std::string_view kSFXPlayerActive = "SFXPlayerActive";

// The daily reward ladder's own keys.
inline constexpr std::string_view kLastRewardTime = "LastRewardTime";
inline constexpr std::string_view kLastReward = "LastReward";
inline constexpr std::string_view kDebugTime = "DebugTime";

// Purchase keys: the prefix followed by the index in decimal, no separator, no
// leading zeros ("v12", "tree3"). Car 0 and tree form 0 are always owned and have none.
inline constexpr std::string_view kVehiclePurchasePrefix = "v";
inline constexpr std::string_view kTreePurchasePrefix = "tree";
std::string VehiclePurchaseKey(int carIndex);
std::string TreePurchaseKey(int treeIndex);

// The level counter and unlock counter of a game mode; empty for free mode and for
// any value that is no mode with counters.
std::string_view LevelCounterKey(int mode);
std::string_view UnlockCounterKey(int mode);

// The four level counters in the order the win dialog reads them.
inline constexpr std::string_view kAllLevelCounters[] = {
    kCurrentLevel, kCurrentLevelTankMode, kCurrentLevelAir, kCurrentLevelAdvanced};

}  // namespace rf::keys
