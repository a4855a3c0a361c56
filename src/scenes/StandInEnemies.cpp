/*
 * Turns the level's lists of enemy kinds into prefabs and hands them to the game manager along
 * with the enemy counters. A prefab pairs a name with a function that builds a fresh enemy from
 * primitive solids whenever it is called, so no enemy object is created while the templates are
 * set up. Ground and flying enemies share the StandInEnemy component but differ in shape and in
 * spawn bookkeeping.
 */
#include "level/GameManager.h"
#include "level/SpawnLocation.h"
#include "platform/core/GameObject.h"
#include "scenes/GamePlayParts.h"
#include "scenes/LevelContent.h"
#include "scenes/SceneKit.h"
#include "scenes/StandInEnemy.h"

namespace rf {
namespace {

std::vector<Prefab> Set(const std::vector<EnemyKind>& kinds, bool flying) {
    std::vector<Prefab> set;
    for (const EnemyKind& kind : kinds) set.push_back(StandInEnemyPrefab(kind, flying));
    return set;
}

// Scales the colour but not the alpha: {1, 0.5, 0, 1} becomes {0.6, 0.3, 0, 1}.
glm::vec4 Darker(glm::vec4 color) { return {glm::vec3(color) * 0.6f, color.w}; }

}  // namespace

Prefab StandInEnemyPrefab(const EnemyKind& kind, bool flying) {
    // The kind is captured by value because this function runs later, when the content it came
    // from may be gone.
    return {kind.name, [kind, flying]() -> GameObject& {
                GameObject& root = GameObject::Create(kind.name);
                root.tag = "Enemy";
                auto& enemy = root.AddComponent<StandInEnemy>();
                enemy.flying = flying;
                enemy.health = kind.health;
                Transform* at = &root.transform();
                if (flying) {
                    SceneKit::Solid("Hull", at, PrimitiveShape::Capsule, {0, 0, 0},
                                    {1.2f, 1.2f, 2.5f}, kind.color);
                    SceneKit::Solid("Wings", at, PrimitiveShape::Cube, {0, 0, 0}, {5.f, 0.2f, 1.2f},
                                    Darker(kind.color));
                } else {
                    // Only ground enemies carry a spawn point, which StandInEnemy::Die reads to
                    // say where the replacement belongs.
                    root.AddComponent<SpawnLocation>();
                    SceneKit::Solid("Body", at, PrimitiveShape::Capsule, {0, 1.1f, 0},
                                    {1.1f, 1.1f, 1.1f}, kind.color);
                    GameObject& head =
                        SceneKit::Solid("Head", at, PrimitiveShape::Sphere, {0, 2.55f, 0},
                                        glm::vec3(0.7f), Darker(kind.color));
                    // The head has its own tag, distinct from the root's "Enemy", so the two can
                    // be told apart by tag.
                    head.tag = "head";
                    SceneKit::Solid("Gun", at, PrimitiveShape::Cube, {0.75f, 1.4f, 0.5f},
                                    {0.25f, 0.25f, 1.2f}, glm::vec4(0.2f, 0.2f, 0.2f, 1.f));
                }
                return root;
            }};
}

void BuildEnemyTemplates(GameManager& manager, const LevelContent& content) {
    // Each list is replaced, not extended, and keeps the content's order, so an index means the
    // same kind in both.
    manager.enemies = Set(content.enemies, false);
    manager.FreeModeEnemies = Set(content.FreeModeEnemies, false);
    manager.Advancedmode_enemies_1 = Set(content.Advancedmode_enemies_1, false);
    manager.Advancedmode_enemies_2 = Set(content.Advancedmode_enemies_2, false);
    manager.Advancedmode_enemies_3 = Set(content.Advancedmode_enemies_3, false);
    manager.FlyingEnemy = Set(content.FlyingEnemy, true);
    manager.enemyCounter = content.enemyCounter;
    manager.advancedCounter1 = content.advancedCounter1;
    manager.advancedCounter2 = content.advancedCounter2;
    manager.advancedCounter3 = content.advancedCounter3;
}

}  // namespace rf
