#include "progress/SaveKeys.h"

namespace rf::keys {

std::string VehiclePurchaseKey(int carIndex) {
    return std::string(kVehiclePurchasePrefix) + std::to_string(carIndex);
}

std::string TreePurchaseKey(int treeIndex) {
    return std::string(kTreePurchasePrefix) + std::to_string(treeIndex);
}

std::string_view LevelCounterKey(int mode) {
    switch (mode) {
        case 0: return kCurrentLevel;
        case 1: return kCurrentLevelTankMode;
        case 2: return kCurrentLevelAir;
        case 3: return kCurrentLevelAdvanced;
        default: return {};
    }
}

std::string_view UnlockCounterKey(int mode) {
    switch (mode) {
        case 0: return kUnlockedLevels;
        case 1: return kUnlockedLevelsTankMode;
        case 2: return kUnlockedLevelsAir;
        case 3: return kUnlockedLevelsAdvanced;
        default: return {};
    }
}

}  // namespace rf::keys
