/*
 * Ties an obstacle to its scene's NavigationSystem: enabling registers it, and disabling or
 * destroying it unregisters it while system_ is set.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationSystem.h"

namespace rf {

NavMeshObstacle::~NavMeshObstacle() {
    if (system_) system_->Unregister(*this);
}

void NavMeshObstacle::OnEnable() { gameObject().scene().System<NavigationSystem>().Register(*this); }

void NavMeshObstacle::OnDisable() {
    if (system_) system_->Unregister(*this);
}

}  // namespace rf
