#pragma once

#include "ads/AdsEnums.h"
#include "platform/ads/SimulatedAdNetwork.h"

#include <string>
#include <string_view>
#include <vector>

namespace rf {

struct AdUnitEntry {
    std::string id;  // kept as written; trimmed where it is used
    AdsPriceType price = AdsPriceType::None;
    int position = 0;  // banners: the position code, -1 to 6
};

struct AdPlacementEntry {
    float initDelay = 2.f;
    std::vector<AdUnitEntry> ids;
};

// The advertising configuration, read from `ads.json` in the content folder (or the
// file named by $ROBOTFORMS_ADS): the mediator's switches, the first network's ad
// units per placement with their price labels, banner positions and delays, the
// second network's game and placement ids, and how the simulated networks of a
// desktop run behave. Every value is checked when read; a bad one is logged and
// its built-in value kept, so a damaged file never stops the game. The shipped
// identifiers are placeholders of our own.
struct AdsContent {
    InitializeAdSOn nexadInitOn = InitializeAdSOn::Start;
    InitializeAdSOn polyadInitOn = InitializeAdSOn::Awake;
    bool dontDestroyOnload = true;
    bool AcceptGDPR_CCPA_Polyad = true;
    bool useToastTestMode = false;
    bool handlerToastTestMode = false;

    AdPlacementEntry banners;
    AdPlacementEntry interstitials;
    AdPlacementEntry rewarded;
    std::string nativeId;

    std::string polyadGameId;
    std::string polyadInterstitialId;
    std::string polyadRewardedId;
    bool polyadTestMode = true;

    SimulatedNetworkSettings nexadNetwork;
    SimulatedNetworkSettings polyadNetwork;

    std::vector<std::string> errors;  // what was wrong with the file, as logged

    static constexpr std::string_view kFileName = "ads.json";
    // Placeholders: three units per placement, the shipped file's values.
    static AdsContent Defaults();
    [[nodiscard]] static AdsContent Parse(std::string_view text, std::string_view fileName);
    [[nodiscard]] static AdsContent Load();
};

}  // namespace rf
