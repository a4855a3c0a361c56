/*
 * Accumulates a texture offset each frame and hands it to the mesh renderer found in Awake.
 * Without a renderer the offset still grows and only the write is skipped.
 */
#include "effects/WaterMover.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

namespace rf {

void WaterMover::Awake() {
    Mat = GetComponent<MeshRenderer>();
    if (!Mat) LogOnce("WaterMover on \"" + gameObject().name + "\": no mesh renderer to scroll");
}

void WaterMover::Update() {
    x += Time::deltaTime() * 0.075f;
    y += Time::deltaTime() * 0.05f;
    if (Mat) Mat->SetTextureOffset({x, y});
}

}  // namespace rf
