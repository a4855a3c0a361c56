/*
 * Gives the enum values their printed names. Each switch is followed by a plain return, so a
 * number outside the enumerators, such as a cast 7, also prints as "None".
 */
#include "ads/AdsEnums.h"

namespace rf {

const char* Name(InitializeAdSOn moment) {
    switch (moment) {
        case InitializeAdSOn::None: return "None";
        case InitializeAdSOn::Awake: return "Awake";
        case InitializeAdSOn::Start: return "Start";
        case InitializeAdSOn::Enable: return "Enable";
    }
    return "None";
}

const char* Name(AdsPriceType price) {
    switch (price) {
        case AdsPriceType::None: return "None";
        case AdsPriceType::High: return "High";
        case AdsPriceType::Medium: return "Medium";
        case AdsPriceType::AllPrices: return "AllPrices";
    }
    return "None";
}

}  // namespace rf
