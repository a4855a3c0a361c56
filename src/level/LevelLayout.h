#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

class GameManager;

// Sits on each level object and hands the level's own arrangement to the game
// manager when the level is shown: its start points, ground spawn points (also the
// enemy robots' patrol points), air spawn points and the enemy kinds it lets in.
// Showing it also builds the navmesh again from what now stands in the scene, so the
// enemies walk the streets of this level and not those of the one before, unless the
// scene's load already built it for this level (`navMeshBuilt`).
//
// The game manager shows the level object before it places the player, so the start
// points it reads are this level's.
class LevelLayout : public Behaviour {
  public:
    Ref<GameManager> manager;
    Ref<GameObject> playerPosition;
    Ref<Transform> spawnPoints;
    std::vector<Ref<GameObject>> airSpawns;
    // The game manager's counters while this level plays (0 leaves one as it is).
    int enemyCounter = 0, advancedCounter1 = 0, advancedCounter2 = 0, advancedCounter3 = 0;
    // Set by the scene's load when it built the navmesh with this level standing: the
    // first showing takes that mesh instead of building it in the level's first frame.
    bool navMeshBuilt = false;

    void OnEnable() override;
};

}  // namespace rf
