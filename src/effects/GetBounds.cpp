/*
 * Computes the middle of the world-space box that encloses an object's meshes. Each renderer's
 * vertices are moved to world space and boxed, the boxes are merged, and the midpoint of the
 * result is returned.
 */
#include "effects/GetBounds.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"

#include <optional>

namespace rf {
namespace {

struct Box {
    glm::vec3 min, max;
    void Grow(const Box& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
};

// The world box of a renderer: its mesh's corners through its object's transform.
Box WorldBox(const MeshRenderer& renderer) {
    const PrimitiveMesh mesh = PrimitiveMesh::Of(renderer.shape());
    const glm::mat4 toWorld = renderer.transform().localToWorldMatrix();
    // The zero box is a placeholder that the first vertex replaces; growing from it would pull the
    // world origin into the result.
    Box box{glm::vec3(0.f), glm::vec3(0.f)};
    bool first = true;
    for (const glm::vec3& p : mesh.positions) {
        const glm::vec3 w = glm::vec3(toWorld * glm::vec4(p, 1.f));
        if (first) box = {w, w}, first = false;
        else box.Grow({w, w});
    }
    // A mesh without vertices counts as a point at its object's position.
    if (first) {
        const glm::vec3 at = renderer.transform().position();
        box = {at, at};
    }
    return box;
}

}  // namespace

glm::vec3 GetBounds::GetBoundsCenter(const GameObject& obj) {
    std::optional<Box> bounds;
    for (const MeshRenderer* renderer : obj.GetComponentsInChildren<MeshRenderer>()) {
        const Box box = WorldBox(*renderer);
        if (bounds) bounds->Grow(box);
        else bounds = box;
    }
    return bounds ? (bounds->min + bounds->max) * 0.5f : glm::vec3(0.f);
}

}  // namespace rf
