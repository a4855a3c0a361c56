#include "forms/TankTracksRotator.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace rf {

void TankTracksRotator::Start() { TankMass = GetComponent<Rigidbody>(); }

void TankTracksRotator::Update() {
    if (!TankTracks || !TankMass) return;
    glm::vec2& offset = TankTracks->material.textureOffset;
    TempOffset = offset.x;
    offset = {TempOffset - OffsetMultiplier * TankMass->speed(), offset.y};
}

}  // namespace rf
