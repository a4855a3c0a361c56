#include "platform/render/SceneBatches.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rf {
namespace {

bool IsUnder(const Transform* inner, const Transform* outer) {
    for (; inner; inner = inner->parent())
        if (inner == outer) return true;
    return false;
}

// The ground under the object: the nearest solid surface below that is not the
// object, one of its parts, or the body it is part of (a model under a form whose
// collider is on the form's root).
void AddShadow(const BlobShadow& blob, std::vector<SpriteInstance>& out) {
    const Transform& t = blob.transform();
    const glm::vec3 at = t.position() + glm::vec3(0.f, 0.5f, 0.f);
    for (const RaycastHit& hit : Physics::RaycastAll(at, {0.f, -1.f, 0.f}, blob.maxHeight + 0.5f,
                                                     kAllLayers, QueryTriggers::Ignore)) {
        if (IsUnder(hit.transform(), &t) || IsUnder(&t, hit.transform())) continue;
        const float height = std::max(hit.distance - 0.5f, 0.f);
        const float fade = 1.f - std::clamp(height / std::max(blob.maxHeight, 0.01f), 0.f, 1.f);
        const float size = blob.radius * 2.f * (1.f + 0.3f * (1.f - fade));
        out.push_back({{hit.point + hit.normal * 0.03f, size}, {0.f, 0.f, 0.f, blob.opacity * fade}});
        return;
    }
}

}  // namespace

SceneBatches SceneBatches::Collect(glm::vec3 eye) {
    SceneBatches frame;
    frame.CollectInto(eye);
    return frame;
}

void SceneBatches::CollectInto(glm::vec3 eye) {
    opaque.clear();
    seeThrough.clear();
    particles.clear();
    shadows.clear();
    // What is drawn registers itself while it is active (DrawRegistry): no walk of
    // the scene and no search of each object's components.
    DrawRegistry& drawn = DrawRegistry::Get();
    MeshStore& store = drawn.meshStore;
    store.Update();
    for (int r = 0; r < MeshStore::kRunCount; ++r) {
        const std::vector<MeshInstance>& run = store.run(r);
        if (!run.empty()) opaque.push_back({MeshStore::ShapeOf(r), run, r});
    }
    far_.clear();
    for (const MeshRenderer* mesh : store.seeThrough()) {
        const MeshInstance& instance = MeshStore::SeeThroughInstance(*mesh);
        far_.push_back({glm::length(glm::vec3(instance.model[3]) - eye), mesh->shape(), &instance});
    }
    std::stable_sort(far_.begin(), far_.end(),
                     [](const Far& a, const Far& b) { return a.distance > b.distance; });
    // Filled before any batch points into it, so that it is not moved under them.
    seeThroughInstances_.clear();
    for (const Far& f : far_) seeThroughInstances_.push_back(*f.instance);
    for (size_t i = 0; i < far_.size();) {
        size_t end = i + 1;
        while (end < far_.size() && far_[end].shape == far_[i].shape) ++end;
        seeThrough.push_back(
            {far_[i].shape,
             std::span<const MeshInstance>(seeThroughInstances_).subspan(i, end - i)});
        i = end;
    }
    for (const ParticleSystem* fx : drawn.particles.items())
        for (const Particle& p : fx->particles())
            particles.push_back({{p.position, fx->SizeOf(p)}, fx->ColorOf(p)});
    for (const BlobShadow* blob : drawn.shadows.items()) AddShadow(*blob, shadows);
}

int SceneBatches::DrawCalls(bool withSky) const {
    return (withSky ? 1 : 0) + static_cast<int>(opaque.size() + seeThrough.size()) +
           (particles.empty() ? 0 : 1) + (shadows.empty() ? 0 : 1);
}

size_t SceneBatches::MeshCount() const {
    size_t n = 0;
    for (const auto* list : {&opaque, &seeThrough})
        for (const MeshBatch& b : *list) n += b.instances.size();
    return n;
}

}  // namespace rf
