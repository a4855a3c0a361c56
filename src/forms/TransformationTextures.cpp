/*
 * Reads the saved skin index once at start and paints the shared forms with the materials found at
 * that index. Each array is looked up separately, so one that is too short leaves its own parts
 * alone while the others are still painted.
 */
#include "forms/TransformationTextures.h"

#include "platform/core/Engine.h"
#include "platform/core/SafeAccess.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"

namespace rf {
namespace {
// Null covers both an unset part and a failed array lookup.
void Paint(GameObject* object, const Material* material) {
    if (!object || !material) return;
    if (auto* renderer = object->GetComponent<MeshRenderer>()) renderer->SetMaterial(*material);
}
}  // namespace

void TransformationTextures::Start() {
    // Must be read before SetTexture, which works from vIndex.
    vIndex = Engine::Current().store().GetInt("VehicleIndex", 0);
    SetTexture();
}

void TransformationTextures::SetTexture() {
    const int v = vIndex;
    Paint(DragonBody.Get(), ElementAt(_Robottexture1, v, "TransformationTextures._Robottexture1"));
    Paint(DragonWing.Get(), ElementAt(_Robottexture2, v, "TransformationTextures._Robottexture2"));
    const Material* robot = ElementAt(_RobotMaterial, v, "TransformationTextures._RobotMaterial");
    for (auto& part : RobotBody) Paint(part.Get(), robot);
    const Material* bus = ElementAt(_BusMaterial, v, "TransformationTextures._BusMaterial");
    for (auto& part : BusBody) Paint(part.Get(), bus);
}

}  // namespace rf
