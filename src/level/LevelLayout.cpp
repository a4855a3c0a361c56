/*
 * Copies the level's start point, spawn points and enemy counters into the game manager whenever
 * the level object is enabled, then makes sure there is a navmesh to walk on. A value that is
 * unset, empty or zero is skipped, so the manager keeps its own. The navmesh step runs even when
 * there is no manager.
 */
#include "level/LevelLayout.h"

#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationSystem.h"

namespace rf {

void LevelLayout::OnEnable() {
    GameManager* game = manager.Get();
    if (!game) {
        LogOnce(gameObject().name + ": LevelLayout has no game manager; its points are not used");
    } else {
        if (playerPosition) game->playerPosition = playerPosition;
        if (spawnPoints) game->spawnPoints = spawnPoints;
        if (!airSpawns.empty()) game->CarSpawnAi = airSpawns;
        if (enemyCounter > 0) game->enemyCounter = enemyCounter;
        if (advancedCounter1 > 0) game->advancedCounter1 = advancedCounter1;
        if (advancedCounter2 > 0) game->advancedCounter2 = advancedCounter2;
        if (advancedCounter3 > 0) game->advancedCounter3 = advancedCounter3;
    }
    NavigationSystem& navigation = gameObject().scene().System<NavigationSystem>();
    // The flag alone is not enough: without a mesh in the navigation system the level still builds
    // one.
    const bool built = navMeshBuilt && navigation.hasNavMesh();
    navMeshBuilt = false;  // a later showing builds again from what stands then
    if (!built) navigation.Build();
    Log::Info("{}: layout in place, navmesh of {} tiles{}", gameObject().name,
              navigation.tileCount(), built ? " (built while the scene loaded)" : "");
}

}  // namespace rf
