#include "platform/render/SceneBatches.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rf {
namespace {

constexpr int kShapeCount = static_cast<int>(PrimitiveShape::Quad) + 1;

// The material's part of a solid's instance (its matrices are kept apart, made again
// only when it moves).
void PaintInstance(MeshInstance& i, const Material& m) {
    i.color = m.color;
    i.patternColor = m.patternColor;
    i.uv = {m.textureOffset, m.textureScale};
    i.params = {static_cast<float>(m.pattern), m.unlit ? 1.f : 0.f, 0.f, 0.f};
}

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
    std::array<std::vector<MeshInstance>, kShapeCount> byShape;
    // Last frame's lists lend their storage to this frame's.
    for (MeshBatch& b : opaque) spare_.push_back(std::move(b.instances));
    for (MeshBatch& b : seeThrough) spare_.push_back(std::move(b.instances));
    opaque.clear();
    seeThrough.clear();
    particles.clear();
    shadows.clear();
    for (auto& list : byShape) {
        if (spare_.empty()) break;
        list = std::move(spare_.back());
        spare_.pop_back();
        list.clear();
    }
    struct Far {
        float distance;
        PrimitiveShape shape;
        const MeshInstance* instance;
    };
    std::vector<Far> seeThroughSolids;
    // What is drawn registers itself while it is active (DrawRegistry): no walk of
    // the scene and no search of each object's components. A mesh whose transform did
    // not move keeps its matrices from the frame it last moved in.
    const DrawRegistry& drawn = DrawRegistry::Get();
    for (MeshRenderer* mesh : drawn.meshes.items()) {
        if (mesh->material.color.w <= 0.f) continue;
        const Transform& t = mesh->transform();
        MeshInstance& instance = mesh->drawn_;
        if (mesh->drawnSerial_ != t.worldSerial()) {
            mesh->drawnSerial_ = t.worldSerial();
            instance.model = t.localToWorldMatrix();
            const glm::mat3 linear(instance.model);
            // A zero scale leaves nothing to see, and no normals to light.
            const glm::mat3 n = std::abs(glm::determinant(linear)) > 1e-12f
                                    ? glm::transpose(glm::inverse(linear))
                                    : glm::mat3(1.f);
            instance.normal0 = glm::vec4(n[0], 0.f);
            instance.normal1 = glm::vec4(n[1], 0.f);
            instance.normal2 = glm::vec4(n[2], 0.f);
        }
        PaintInstance(instance, mesh->material);
        if (mesh->material.color.w >= 1.f)
            byShape[static_cast<size_t>(mesh->shape)].push_back(instance);
        else
            seeThroughSolids.push_back(
                {glm::length(glm::vec3(instance.model[3]) - eye), mesh->shape, &instance});
    }
    for (const ParticleSystem* fx : drawn.particles.items())
        for (const Particle& p : fx->particles())
            particles.push_back({{p.position, fx->SizeOf(p)}, fx->ColorOf(p)});
    for (const BlobShadow* blob : drawn.shadows.items()) AddShadow(*blob, shadows);
    for (int s = 0; s < kShapeCount; ++s) {
        auto& list = byShape[static_cast<size_t>(s)];
        if (!list.empty())
            opaque.push_back({static_cast<PrimitiveShape>(s), std::move(list)});
        else if (list.capacity() > 0)
            spare_.push_back(std::move(list));
    }
    std::stable_sort(seeThroughSolids.begin(), seeThroughSolids.end(),
                     [](const Far& a, const Far& b) { return a.distance > b.distance; });
    for (const Far& f : seeThroughSolids) {
        if (seeThrough.empty() || seeThrough.back().shape != f.shape) {
            seeThrough.push_back({f.shape, {}});
            if (!spare_.empty()) {
                seeThrough.back().instances = std::move(spare_.back());
                spare_.pop_back();
                seeThrough.back().instances.clear();
            }
        }
        seeThrough.back().instances.push_back(*f.instance);
    }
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
