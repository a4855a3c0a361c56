#pragma once

#include "platform/core/Component.h"

namespace rf {

// On every ground enemy template, so on every spawned enemy: the index of the spawn
// point at which the spawner placed it. Enemies pass it with their reward.
class SpawnLocation : public Component {
public:
    int spawnIndex = 0;

    void SetIndex(int index) { spawnIndex = index; }
    int GetIndex() const { return spawnIndex; }
};

}  // namespace rf
