/*
 * Joins the level's controllers to two pieces of menu code: the form-change buttons on the robot's
 * canvas go to CharacterBtns, and the loading dialog gets a bar that fills with the next scene.
 * Each half is left out when its canvas or dialog is null. The buttons are looked up by name, so
 * they must already stand on the canvas.
 */
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "menus/CharacterBtns.h"
#include "menus/LoadingProgressBar.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "scenes/MenuKit.h"
#include "scenes/MenuScenes.h"

namespace rf {
namespace {

using namespace menu;

Image* ButtonFace(Transform& panel, const char* name) {
    Transform* button = panel.Find(name);
    return button ? button->gameObject().GetComponent<Image>() : nullptr;
}

}  // namespace

void BuildLevelMenuLinks(GameManager& manager, UIManager& ui) {
    // After the game manager: it has read the level being played when this starts.
    auto& icons = GameObject::Create("CharacterBtns").AddComponent<CharacterBtns>();
    if (GameObject* robot = manager.robot_Canvas.Get()) {
        icons.transform1 = ButtonFace(robot->transform(), "ToCAR");
        icons.transform2 = ButtonFace(robot->transform(), "ToDRAGON");
        icons.transform3 = ButtonFace(robot->transform(), "ToTREE");
        icons.transform4 = ButtonFace(robot->transform(), "ToBUS");
    }

    // The level's loading screen shows how far the next scene has loaded.
    if (GameObject* loading = ui.LoadingDialouge.Get()) {
        Image& track = SceneKit::Panel("LoadingTrack", loading->transform(), kCenter, {0, -60}, {600, 28},
                                       glm::vec4(0.2f, 0.2f, 0.25f, 1.f));
        Image& bar = SceneKit::Panel("LoadingBar", track.transform(), kLeft, {0, 0}, {600, 28}, kGold);
        bar.sprite = "bar_fill";
        bar.raycastTarget = false;
        bar.SetFillAmount(0.f);
        auto& progress = loading->AddComponent<LoadingProgressBar>();
        progress.bar = &bar;
        // The UI manager is looked up on each call instead of being captured, so the bar reads 0
        // when no instance is live.
        progress.progress = [] {
            UIManager* live = UIManager::instance.Get();
            return live ? live->asyncOperation.progress() : 0.f;
        };
    }
}

}  // namespace rf
