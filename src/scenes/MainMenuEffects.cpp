#include "scenes/MainMenuEffects.h"

#include "effects/ButtonEffect.h"
#include "effects/MainMenuRotator.h"
#include "effects/UI_SlideIn.h"
#include "effects/jellyeffect.h"
#include "effects/jellyeffect_mode.h"
#include "level/RewardClaimCanvas.h"
#include "menus/MianmenuUimanager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"
#include "progress/DailyRewardsCore.h"
#include "progress/DailyRewardsInterface.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneKit.h"

namespace rf {
namespace {

// Each frame covers a smooth-step share of what is left, so the speed is per frame: at
// 60 frames a second a panel is within a few pixels of its place after about half a
// second. The slides run in real time, so a paused game still sees them arrive.
constexpr float kSlideSpeed = 15.f;

void SlideIn(GameObject* panel, SlideType from, float delay = 0.f) {
    if (!Present(panel != nullptr, "a menu panel to slide in")) return;
    auto& slide = panel->AddComponent<UI_SlideIn>();
    slide.slideType = from;
    slide.transitionSpeed = kSlideSpeed;
    slide.startDelay = delay;
}

GameObject* Child(GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    Transform* found = parent->transform().Find(path);
    Present(found != nullptr, std::string("menu part ") + std::string(path));
    return found ? &found->gameObject() : nullptr;
}

void Panels(const MainMenuParts& parts) {
    SlideIn(Child(parts.title, "TitleButtons"), SlideType::FromBottom, 0.1f);
    SlideIn(parts.modeChooser, SlideType::FromRight);
    SlideIn(parts.airChooser, SlideType::FromRight);
    SlideIn(parts.advancedChooser, SlideType::FromRight);
    SlideIn(parts.levelPanel, SlideType::FromBottom);
    SlideIn(parts.robotPanel, SlideType::FromLeft);
    SlideIn(parts.treePanel, SlideType::FromLeft);
    // The dialogs' boxes drop in from above; their backdrops stay put.
    SlideIn(Child(parts.exitDialog, "Box"), SlideType::FromTop);
    SlideIn(Child(parts.congrats, "Box"), SlideType::FromTop);
}

void Buttons(const MainMenuParts& parts) {
    if (GameObject* play = Child(parts.title, "TitleButtons/PlayButton")) play->AddComponent<ButtonEffect>();
    float delay = 0.f;
    for (const char* name : {"TitleButtons/RobotsButton", "TitleButtons/TreesButton"}) {
        if (GameObject* button = Child(parts.title, name)) button->AddComponent<jellyeffect>().delayTime = delay;
        delay += 0.4f;
    }
    for (int i = 0; i < 5; ++i)
        if (GameObject* choice = Child(parts.modeChooser, "Choice_" + std::to_string(i)))
            choice->AddComponent<jellyeffect_mode>().delayTime = 0.2f * static_cast<float>(i);
}

void SpinningGear(const MainMenuParts& parts) {
    if (!parts.title) return;
    Image& gear = SceneKit::Panel("TitleGear", parts.title->transform(), {0.5f, 1.f}, {-520, -55},
                                  {96, 96}, glm::vec4(1.f, 0.85f, 0.2f, 1.f));
    gear.sprite = "gear";
    gear.raycastTarget = false;
    gear.gameObject().AddComponent<MainMenuRotator>();
}

// The daily reward outlives the menu that made it: on a later visit the kept one is
// the one that shows, so its prize panel is wired to this menu's title and music.
void RewardPanel(const MainMenuParts& parts) {
    DailyRewardsInterface* window = parts.dailyRewards;
    if (DailyRewardsCore* kept = DailyRewardsCore::_instance.Get())
        if (auto* keptWindow = kept->GetComponent<DailyRewardsInterface>()) window = keptWindow;
    if (!Present(window != nullptr && static_cast<bool>(window->panelReward), "the daily reward's prize panel"))
        return;
    GameObject& panel = *window->panelReward;
    auto* claim = panel.GetComponent<RewardClaimCanvas>();
    if (!claim) claim = &panel.AddComponent<RewardClaimCanvas>();
    // The ladder stays, so a second claim can still be tried (and refused); the title
    // screen behind it goes.
    claim->hidecanvas.clear();
    if (parts.title) claim->hidecanvas.push_back(parts.title);
    claim->mainmenuBG = parts.manager ? parts.manager->gameplay : Ref<AudioSource>();
}

}  // namespace

void PlaceMainMenuEffects(const MainMenuParts& parts) {
    Panels(parts);
    Buttons(parts);
    SpinningGear(parts);
    RewardPanel(parts);
}

}  // namespace rf
