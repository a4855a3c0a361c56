#pragma once

#include "platform/ads/AdBackend.h"
#include "platform/core/Ref.h"

#include <functional>

namespace rf {

class GameObject;
class Text;
class Button;

// The full-screen panel of a shown interstitial or rewarded video of a simulated
// network: a countdown of the ad's length and a close button on top of every other
// canvas. Closing before the countdown has run out skips the ad; a self-closing
// panel (headless runs) closes itself, watched to its end, when the countdown ends.
// It lives in the persistent scene, so a scene load behind it does not end it.
// Main thread only.
class AdPanel {
public:
    static constexpr int kSortingOrder = 10000;

    AdPanel(AdFormat format, double seconds, bool selfClosing,
            std::function<void(bool completed)> onClosed);
    ~AdPanel();

    // Moves the countdown to real time `now`; closes a self-closing panel at its end.
    void Tick(double now);
    // The close button.
    void Close();
    bool IsOpen() const { return open_; }

private:
    void Finish(bool completed);

    AdFormat format_;
    double seconds_;
    bool selfClosing_;
    std::function<void(bool)> onClosed_;
    double openedAt_ = -1.0;
    double now_ = 0.0;
    bool open_ = true;
    Ref<GameObject> object_;
    Ref<Text> countdown_;
};

}  // namespace rf
