#include "level/TimerUI.h"

#include "level/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/time/Time.h"
#include "platform/ui/ShowHide.h"
#include "platform/ui/Text.h"

#include <climits>
#include <cmath>

namespace rf {
namespace {
constexpr float kLastSeconds = 30.f;
}  // namespace

void TimerUI::Awake() {
    if (!instance) instance = this;
}

void TimerUI::Start() {
    SetShown(timerleftpanel, false, "TimerUI.timerleftpanel");
    addd = 0;
}

int TimerUI::WholeSeconds(float seconds) {
    if (std::isnan(seconds)) return 0;
    if (seconds >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (seconds <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(seconds);
}

std::string TimerUI::FormatTime(int wholeSeconds) {
    const int minutes = wholeSeconds / 60;
    const int seconds = wholeSeconds % 60;
    std::string shown = minutes < 10 ? "0" : "";
    shown += std::to_string(minutes);
    shown += seconds < 10 ? " : 0" : " : ";
    shown += std::to_string(seconds);
    return shown;
}

void TimerUI::Update() {
    // A level won stays won: the clock stops where it stood when the target was reached.
    if (UIManager* ui = UIManager::instance.Get(); ui && ui->victoryDeclared) return;
    // The display shows the time as it was when the frame began.
    const int atStart = WholeSeconds(myTime);
    myTime -= Time::deltaTime();

    if (myTime < kLastSeconds && addd == 0) {
        SetShown(timerleftpanel, true, "TimerUI.timerleftpanel");
        SetLabel(timelefttxt, std::to_string(WholeSeconds(myTime)), "TimerUI.timelefttxt");
    }
    if (myTime > 0.f) {
        SetLabel(timertxt, FormatTime(atStart), "TimerUI.timertxt");
        return;
    }
    // Time-up: frozen and muted on this and every later frame, reported once.
    SetLabel(timertxt, "00 : 00", "TimerUI.timertxt");
    AudioListener::SetVolume(0.f);
    Time::SetTimeScale(0.f);
    if (addd == 0) {
        if (Present(static_cast<bool>(UIManager::instance), "the level UI"))
            UIManager::instance->timeover();
        SetShown(timerleftpanel, false, "TimerUI.timerleftpanel");
        addd = 1;
    }
}

}  // namespace rf
