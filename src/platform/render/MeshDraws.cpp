/*
 * Turns a frame's batches into a flat instance list and the draws that index into it. Plan passes
 * an unsplit batch through as one draw; a split one it sorts into groups by detail, pattern and
 * mirroring, with DetailOf choosing the detail of shapes that have levels. Each draw's instances
 * lie side by side, so first and count are enough to find them.
 */
#include "platform/render/MeshDraws.h"

#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rf {

bool MeshDraws::Closed(PrimitiveShape shape) {
    // Planes and quads are seen from both sides; the rest have no inside to show.
    return shape != PrimitiveShape::Plane && shape != PrimitiveShape::Quad;
}

bool MeshDraws::FlatFaced(PrimitiveShape shape) {
    return shape == PrimitiveShape::Cube || shape == PrimitiveShape::Plane ||
           shape == PrimitiveShape::Quad;
}

// Estimates the size on screen as size * pixelsPerUnit / distance. With 800 pixels per unit, a
// solid of size 1 covers 80 pixels at distance 10 (level 0), 40 at 20 (level 1) and about 13 at 60
// (level 2).
int MeshDraws::DetailOf(const MeshInstance& instance, const DetailView& view) {
    if (view.fixedDetail >= 0) return std::min(view.fixedDetail, PrimitiveMesh::kDetailLevels - 1);
    if (!(view.pixelsPerUnit > 0.f)) return 0;
    const glm::mat4& m = instance.model;
    // The matrix's columns are the scaled axes, so the longest gives the largest scale.
    const float size = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                 glm::length(glm::vec3(m[2]))});
    const float distance = glm::length(glm::vec3(m[3]) - view.eye);
    // A solid around the eye (or nearly) is seen close up.
    if (distance <= size) return 0;
    const float pixels = size * view.pixelsPerUnit / distance;
    if (pixels >= kFullDetailPixels) return 0;
    return pixels >= kMediumDetailPixels ? 1 : 2;
}

void MeshDraws::Plan(const std::vector<MeshBatch>& batches, bool split, const DetailView& view,
                     std::vector<MeshInstance>& instances, std::vector<MeshDraw>& draws) {
    instances.clear();
    draws.clear();
    size_t total = 0;
    for (const MeshBatch& b : batches) total += b.instances.size();
    instances.reserve(total);
    // Group g: detail * 4 + patterned * 2 + mirrored.
    constexpr int kGroups = PrimitiveMesh::kDetailLevels * 4;
    std::array<std::vector<const MeshInstance*>, kGroups> groups;
    for (const MeshBatch& b : batches) {
        if (b.instances.empty()) continue;
        if (!split) {
            // One patterned solid is enough to need the pattern program for the batch, as
            // splitting it would break the order.
            const bool patterned = std::any_of(b.instances.begin(), b.instances.end(), Patterned);
            draws.push_back({b.shape, 0, false, false, patterned, instances.size(), b.instances.size()});
            instances.insert(instances.end(), b.instances.begin(), b.instances.end());
            continue;
        }
        const bool lod = PrimitiveMesh::HasDetailLevels(b.shape);
        const bool closed = Closed(b.shape);
        for (auto& g : groups) g.clear();
        for (const MeshInstance& i : b.instances) {
            const int detail = lod ? DetailOf(i, view) : 0;
            // The determinant is negative for an odd number of negative scales; two of them cancel
            // out.
            const bool mirrored = closed && glm::determinant(glm::mat3(i.model)) < 0.f;
            groups[static_cast<size_t>(detail * 4 + (Patterned(i) ? 2 : 0) + (mirrored ? 1 : 0))]
                .push_back(&i);
        }
        for (int g = 0; g < kGroups; ++g) {
            const auto& group = groups[static_cast<size_t>(g)];
            if (group.empty()) continue;
            // Undoes the group number: 7 gives detail 1, patterned and mirrored.
            draws.push_back({b.shape, g / 4, closed, (g % 2) == 1, (g / 2) % 2 == 1, instances.size(),
                             group.size()});
            for (const MeshInstance* i : group) instances.push_back(*i);
        }
    }
}

}  // namespace rf
