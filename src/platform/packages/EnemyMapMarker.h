#pragma once

#include "platform/ui/MiniMap.h"

namespace rf {

// The minimap package's marker for an enemy: a red "enemy" icon on the map at the
// enemy's place, taken off the map when the enemy dies (MiniMapMarker::Remove).
inline MiniMapMarker& AddEnemyMarker(GameObject& enemy) {
    auto& marker = enemy.AddComponent<MiniMapMarker>();
    marker.icon = "enemy";
    marker.color = glm::vec4(0.9f, 0.15f, 0.1f, 1.f);
    return marker;
}

}  // namespace rf
