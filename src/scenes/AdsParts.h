#pragma once

#include <glm/glm.hpp>

namespace rf {

class NexadPolyadAds_Multiple;
class Transform;
class WatchVideoHelper;
struct AdsContent;

// The ad mediator object as the shipped scenes carry it, configured from the
// advertising content; the simulated networks of a desktop run are set up from the
// same content (a network a test installed stays). With the content's
// `dontDestroyOnload` (shipped: true) the first mediator survives scene loads and the
// one of each later scene destroys itself.
NexadPolyadAds_Multiple& BuildAdMediator(const AdsContent& content);
NexadPolyadAds_Multiple& BuildAdMediator();

// A watch-video button with its rewarded-video offer, whose success event grants the
// offer's coins (500) through `giveRewards`.
WatchVideoHelper& BuildWatchVideoButton(Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                        glm::vec2 size);

// The banner advertisement as the screen draws it: a strip low in the middle of the
// canvas (where the menu and the level leave room), shown while the network shows a
// banner.
void BuildBannerStrip(Transform& canvas);

}  // namespace rf
