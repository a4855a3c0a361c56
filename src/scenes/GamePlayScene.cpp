#include "scenes/GamePlayScene.h"

#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "level/SoundHandler.h"
#include "level/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "progress/ProgressRules.h"
#include "progress/SaveKeys.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/GamePlayEffects.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneKit.h"

#include <string>

namespace rf {
namespace {

using Shape = PrimitiveShape;

// The level objects, in level-index order, each with its LevelStats (and later its
// layout). They are built hidden: the game manager shows the one in play.
void BuildLevels(GameManager& manager, const LevelContent& content) {
    // The scene is built for the saved mode, which the game manager reads when it wakes.
    const bool air = Engine::Current().store().GetInt(keys::kMode, 0) == kAirMode;
    GameObject& levels = GameObject::Create("Levels");
    int number = 0;
    for (const LevelEntry& entry : content.levels) {
        GameObject& level =
            GameObject::Create("Level_" + std::to_string(++number), &levels.transform());
        auto& stats = level.AddComponent<LevelStats>();
        stats.showtext = entry.showtext;
        stats.time = air ? entry.airTime : entry.time;
        stats.pointsToWin = air ? entry.airPointsToWin : entry.pointsToWin;
        stats.message = air ? entry.airMessage : entry.message;
        stats.freemode = entry.freemode;
        level.SetActive(false);
    }
    manager.Levels = &levels;
}

void BuildVoiceOver() {
    GameObject& voice = GameObject::Create("SoundHandler");
    auto& source = voice.AddComponent<AudioSource>();
    auto& handler = voice.AddComponent<SoundHandler>();
    handler.audioSource = &source;
    // The last clip of the list is never drawn; it stays as the game has it.
    handler.sounds = {AudioClip::Make("vo_awesome", 1.2f), AudioClip::Make("vo_great_shot", 1.2f),
                      AudioClip::Make("vo_excellent", 1.2f)};
}

}  // namespace

void BuildGamePlayScene() { BuildGamePlayScene(LevelContent::Load()); }

void BuildGamePlayScene(const LevelContent& content) {
    // The controllers first: they wake before everything they were given.
    GameObject& managerObject = GameObject::Create("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    manager.playerHealth = content.playerHealth;
    manager.alwaysActiveEnemies = content.alwaysActiveEnemies;
    GameObject& uiObject = GameObject::Create("UIManager");
    UIManager& ui = uiObject.AddComponent<UIManager>();
    GameObject::Create("ProfileStore").AddComponent<playerPreferenceManagerScript>();
    BuildVoiceOver();

    BuildLevels(manager, content);
    BuildPlayerForms(manager, ui);
    BuildLevelLayouts(manager, content);
    BuildEnemyTemplates(manager, content);
    BuildLevelEnemies(manager, content);
    BuildLevelUi(manager, ui);
    BuildFormControls(manager, ui);
    BuildLevelMenuLinks(manager, ui);
    PlaceGamePlayEffects(manager, ui);
    BuildChosenLevelNavMesh(manager);
}

}  // namespace rf
