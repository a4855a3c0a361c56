/*
 * Tracks which meshes block the view and which are faded because of it. Cast and Add gather the
 * blocking meshes into between_, and Finish compares that list with faded_, which holds each
 * altered mesh and the alpha to give back. A pass that skipped Begin would still count earlier
 * hits and keep their meshes faded.
 */
#include "platform/packages/SeeThroughFade.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace rf {

void SeeThroughFade::Update(glm::vec3 eye, std::span<const glm::vec3> points) {
    Begin();
    for (const glm::vec3& to : points) Cast(eye, to);
    Finish();
}

void SeeThroughFade::Cast(glm::vec3 eye, glm::vec3 to) {
    if (layers == 0) return;
    const glm::vec3 line = to - eye;
    const float length = glm::length(line);
    // Two points this close give no usable direction, and the division below could be by zero.
    if (length <= 1e-3f) return;
    for (const RaycastHit& hit :
         Physics::RaycastAll(eye, line / length, length, layers, QueryTriggers::Ignore))
        Add(hit);
}

void SeeThroughFade::Add(const RaycastHit& hit) {
    if (!hit.collider) return;
    const int layer = hit.collider->gameObject().layer;
    // Callers may add hits from casts with another mask, so the layer is tested again; the range
    // test keeps the shift defined.
    if (layer < 0 || layer > 31 || (layers & (1u << layer)) == 0) return;
    // Searching from the root fades the whole object when one part is hit. Two hits on one object
    // find the same meshes, hence the duplicate check.
    hit.collider->transform().root().gameObject().GetComponentsInChildren(found_);
    for (MeshRenderer* mesh : found_)
        if (std::find(between_.begin(), between_.end(), mesh) == between_.end())
            between_.push_back(mesh);
}

void SeeThroughFade::Finish() {
    // Give back what no longer stands between, then fade what newly does.
    std::erase_if(faded_, [&](Faded& f) {
        MeshRenderer* mesh = f.renderer.Get();
        if (!mesh) return true;
        if (std::find(between_.begin(), between_.end(), mesh) != between_.end()) return false;
        mesh->SetAlpha(f.alpha);
        return true;
    });
    for (MeshRenderer* mesh : between_) {
        const bool known = std::any_of(faded_.begin(), faded_.end(),
                                       [&](const Faded& f) { return f.renderer.Get() == mesh; });
        // Recording a faded mesh again would save its reduced alpha as its own.
        if (known) continue;
        faded_.push_back({mesh, mesh->material().color.w});
        // The smaller value wins, so a mesh already at 0.1 is not raised to 0.25.
        mesh->SetAlpha(std::min(mesh->material().color.w, alpha));
    }
}

void SeeThroughFade::Restore() {
    for (Faded& f : faded_)
        if (MeshRenderer* mesh = f.renderer.Get()) mesh->SetAlpha(f.alpha);
    faded_.clear();
}

}  // namespace rf
