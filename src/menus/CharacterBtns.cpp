/*
 * Picks the icons of four buttons from one robot number, once, when the level starts. Start reads
 * the stored number, lets the level being played override it, chooses a row of four sprite names
 * and assigns them through SetIcon.
 */
#include "menus/CharacterBtns.h"

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"
#include "progress/SaveKeys.h"

#include <array>

namespace rf {
namespace {

// Both constants are 1 but count different things: the first is a zero-based level index, the
// second a robot number.
constexpr int kSecondLevel = 1;
constexpr int kSecondLevelRobot = 1;

void SetIcon(const Ref<Image>& image, const std::string& sprite, std::string_view field) {
    if (Present(static_cast<bool>(image), field)) image->sprite = sprite;
}

}  // namespace

void CharacterBtns::Awake() {
    if (!instance) instance = this;
}

// Runs after every object of the level has woken, so the game manager has read the
// level being played.
void CharacterBtns::Start() {
    // With 2 stored, level index 1 still gives vIndex 1 and the car row; without a game manager
    // the stored 2 stands.
    vIndex = Engine::Current().store().GetInt(keys::kVehicleIndex, 0);
    const GameManager* manager = GameManager::instance.Get();
    if (Present(manager != nullptr, "CharacterBtns: the game manager") &&
        manager->levelNo == kSecondLevel)
        vIndex = kSecondLevelRobot;
    // The pointers refer to this object's own strings, so nothing is copied before SetIcon.
    std::array<const std::string*, 4> icons;
    switch (vIndex) {
        case 0: icons = {&liontransform, &elephanttransform, &rhinotransform, &wolftransform}; break;
        case 1: icons = {&cartransform, &jeeptransform, &humveelimotransform, &biketransform}; break;
        case 2: icons = {&helitransform, &jettransform, &spacetransform, &dragontransform}; break;
        default:
            icons = {&excavatortransform, &garbagetransform, &tractortransform, &bustransform};
            break;
    }
    SetIcon(transform1, *icons[0], "CharacterBtns.transform1");
    SetIcon(transform2, *icons[1], "CharacterBtns.transform2");
    SetIcon(transform3, *icons[2], "CharacterBtns.transform3");
    SetIcon(transform4, *icons[3], "CharacterBtns.transform4");
}

}  // namespace rf
