#pragma once

namespace rf {

class RaceController;

// The game's code on two screens of the highway's racing kit:
// - after the result screen has shown the run and paid the kit's own money, a flat
//   200 coins go to the coin balance, whatever the score, and an interstitial is
//   asked for;
// - after the pause panel is shown, the global listener is paused, the game time
//   scale set to 0 and an interstitial asked for.
class HighwayHooks {
public:
    static constexpr int kRunCoins = 200;

    static void Attach(RaceController& race);
    static void OnResultShown();
    static void OnPause();
};

}  // namespace rf
