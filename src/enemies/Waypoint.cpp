/*
 * Hides the marker's mesh at start while its object stays active.
 */
#include "enemies/Waypoint.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace rf {

void Waypoint::Start() {
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace rf
