#include "scenes/GamePlayScene.h"

#include "level/GameManager.h"
#include "level/LevelStats.h"
#include "level/SoundHandler.h"
#include "level/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "progress/playerPreferenceManagerScript.h"
#include "scenes/GamePlayEffects.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneKit.h"

#include <iterator>
#include <string>

namespace rf {
namespace {

using Shape = PrimitiveShape;

// The city block the level plays in: ground, streets and a ring of buildings, clear
// of the start and spawn points.
void BuildWorld() {
    GameObject& city = GameObject::Create("City");
    Transform* at = &city.transform();
    // A plane is 10 x 10 units before scaling.
    GameObject& ground = SceneKit::Solid("Ground", at, Shape::Plane, {0, 0, 0}, {14, 1, 14},
                                         glm::vec4(0.32f, 0.42f, 0.3f, 1.f));
    // Solid ground and buildings for the forms' bodies: a slab under the plane.
    auto& slab = ground.AddComponent<BoxCollider>();
    slab.SetCenter({0, -0.5f, 0});
    slab.SetSize({10, 1, 10});
    SceneKit::Solid("StreetNorthSouth", at, Shape::Cube, {0, 0.01f, 0}, {10, 0.02f, 130},
                    glm::vec4(0.2f, 0.2f, 0.22f, 1.f));
    SceneKit::Solid("StreetEastWest", at, Shape::Cube, {0, 0.01f, 0}, {130, 0.02f, 10},
                    glm::vec4(0.2f, 0.2f, 0.22f, 1.f));
    const glm::vec3 blocks[] = {{18, 0, 55},  {-18, 0, 55}, {55, 0, 18},  {55, 0, -18},
                                {18, 0, -55}, {-18, 0, -55}, {-55, 0, 18}, {-55, 0, -18}};
    for (int i = 0; i < static_cast<int>(std::size(blocks)); ++i) {
        const float height = 10.f + 6.f * static_cast<float>(i % 3);
        const float tint = 0.05f * static_cast<float>(i % 4);
        SceneKit::Solid("Building_" + std::to_string(i + 1), at, Shape::Cube,
                        blocks[i] + glm::vec3(0, height / 2.f, 0), {14, height, 14},
                        glm::vec4(0.6f, 0.58f, 0.55f + tint, 1.f))
            .AddComponent<BoxCollider>();
    }
}

// The level objects, in level-index order, each with its LevelStats. They are built
// hidden: the game manager shows the one in play.
void BuildLevels(GameManager& manager, const LevelContent& content) {
    GameObject& levels = GameObject::Create("Levels");
    int number = 0;
    for (const LevelEntry& entry : content.levels) {
        GameObject& level =
            GameObject::Create("Level_" + std::to_string(++number), &levels.transform());
        auto& stats = level.AddComponent<LevelStats>();
        stats.showtext = entry.showtext;
        stats.time = entry.time;
        stats.pointsToWin = entry.pointsToWin;
        stats.message = entry.message;
        stats.freemode = entry.freemode;
        level.SetActive(false);
    }
    manager.Levels = &levels;
}

void BuildMapPoints(GameManager& manager, const LevelContent& content) {
    GameObject& starts = GameObject::Create("PlayerPositions");
    int number = 0;
    for (const MapPoint& point : content.playerStarts)
        SceneKit::Place("PlayerStart_" + std::to_string(++number), &starts.transform(), point);
    manager.playerPosition = &starts;

    GameObject& ground = GameObject::Create("SpawnPoints");
    number = 0;
    for (const MapPoint& point : content.groundSpawns)
        SceneKit::Place("SpawnPoint_" + std::to_string(++number), &ground.transform(), point);
    manager.spawnPoints = &ground.transform();

    GameObject& air = GameObject::Create("AirSpawnPoints");
    number = 0;
    for (const MapPoint& point : content.airSpawns)
        manager.CarSpawnAi.push_back(
            &SceneKit::Place("AirSpawn_" + std::to_string(++number), &air.transform(), point));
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

    BuildWorld();
    BuildLevels(manager, content);
    BuildMapPoints(manager, content);
    BuildPlayerForms(manager, ui);
    BuildEnemyTemplates(manager, content);
    BuildLevelUi(manager, ui);
    BuildFormControls(manager, ui);
    BuildLevelMenuLinks(manager, ui);
    PlaceGamePlayEffects(manager, ui);
}

}  // namespace rf
