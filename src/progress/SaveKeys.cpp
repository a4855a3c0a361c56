#include "progress/SaveKeys.h"

#include <fmt/format.h>

namespace rf::keys {

std::string VehiclePurchaseKey(int carIndex) {
    // Formatted rather than appended: GCC 12 warns falsely (-Wrestrict) on appending
    // to a one-letter string in an optimised build.
    return fmt::format("{}{}", kVehiclePurchasePrefix, carIndex);
}

std::string TreePurchaseKey(int treeIndex) {
    return fmt::format("{}{}", kTreePurchasePrefix, treeIndex);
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
