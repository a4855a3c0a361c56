/*
 * Keeps a mesh's shape and material and reports changes to the MeshStore it has joined. Enabling
 * enters the draw list and the store, disabling leaves both, and the setters queue a repaint that
 * the store takes up at its next update.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshStore.h"

#include <utility>

namespace rf {

// The store holds plain pointers to its meshes, so none may outlive its mesh.
MeshRenderer::~MeshRenderer() {
    if (store_) store_->Leave(*this);
}

void MeshRenderer::OnEnable() {
    DrawRegistry& registry = DrawRegistry::Get();
    registry.meshes.Add(*this, drawSlot_);
    registry.meshStore.Join(*this);
}

void MeshRenderer::OnDisable() {
    drawSlot_.Leave();
    if (store_) store_->Leave(*this);
}

void MeshRenderer::Repainted() {
    // Outside a store nothing is lost: joining queues a repaint itself.
    if (store_) store_->Repainted(*this);
}

void MeshRenderer::SetShape(PrimitiveShape shape) {
    shape_ = shape;
    Repainted();
}

void MeshRenderer::SetMaterial(const Material& material) {
    material_ = material;
    Repainted();
}

void MeshRenderer::SetColor(const glm::vec4& color) {
    material_.color = color;
    Repainted();
}

void MeshRenderer::SetAlpha(float alpha) {
    material_.color.w = alpha;
    Repainted();
}

void MeshRenderer::SetTexture(std::string texture) {
    material_.texture = std::move(texture);
    Repainted();
}

void MeshRenderer::SetTextureOffset(const glm::vec2& offset) {
    material_.textureOffset = offset;
    Repainted();
}

void MeshRenderer::SetUnlit(bool unlit) {
    material_.unlit = unlit;
    Repainted();
}

}  // namespace rf
