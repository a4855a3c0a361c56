#pragma once

#include "ads/NexadAdsIds.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>

namespace rf {

// One request pass of a first-network placement, as a series of steps: the busy
// flag is set at once, then after the group's initDelay each record that is not
// ready is prepared, best first, initDelay apart; a ready record is skipped at once.
// The pass ends (busy flag cleared) initDelay after its last preparation. The routine
// that runs it waits the returned seconds of real time between steps, so the start-up
// sequence can run two passes back to back inside its own routine, to the frame.
class NexadRequestPass {
public:
    enum class Placement { Banner, Interstitial, Rewarded };

    struct Settings {
        bool useToastTestMode = false;
        // The second manager counts a banner as ready on its loaded flag alone and
        // prints one skip message for all placements.
        bool secondManager = false;
        // Hears the shared rewarded object's reward event, once per subscription.
        std::function<void(const nexad::Reward&)> onRewarded;
        ObjectHandle owner;  // the mediator's handle: its subscriptions end with it
    };

    NexadRequestPass(NexadAdsIds_Multiple& ads, Placement placement, Settings settings);

    // Does the next step; returns the real seconds to wait before the one after, or
    // none once the pass has ended.
    std::optional<float> Next();

    // A routine that runs a pass to its end.
    static Routine Run(NexadRequestPass pass);

private:
    bool& Busy();
    float Delay() const;
    size_t Count() const;
    bool IsReady(size_t i) const;
    void SkipToast(size_t i) const;
    void Prepare(size_t i);

    NexadAdsIds_Multiple* ads_;
    Placement placement_;
    Settings settings_;
    size_t next_ = 0;
    int requested_ = 0;
    int ready_ = 0;
    bool begun_ = false;
};

}  // namespace rf
