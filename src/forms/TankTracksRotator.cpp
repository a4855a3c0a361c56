/*
 * Scrolls the tracks by adding a speed-based step to the offset read back from the material, so
 * the movement accumulates over frames.
 */
#include "forms/TankTracksRotator.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace rf {

void TankTracksRotator::Start() { TankMass = GetComponent<Rigidbody>(); }

void TankTracksRotator::Update() {
    if (!TankTracks || !TankMass) return;
    const glm::vec2 offset = TankTracks->material().textureOffset;
    TempOffset = offset.x;
    // At speed 10 and multiplier 0.002, x drops by 0.02; y is kept.
    TankTracks->SetTextureOffset({TempOffset - OffsetMultiplier * TankMass->speed(), offset.y});
}

}  // namespace rf
