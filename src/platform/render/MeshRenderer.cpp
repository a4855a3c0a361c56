#include "platform/render/MeshRenderer.h"

#include "platform/render/DrawRegistry.h"

namespace rf {

void MeshRenderer::OnEnable() { DrawRegistry::Get().meshes.Add(*this, drawSlot_); }

void MeshRenderer::OnDisable() {
    drawSlot_.Leave();
}

}  // namespace rf
