#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace rf {

class MeshRenderer;
struct RaycastHit;

// What a follow camera sees through: the objects on `layers` (enemies) that stand on
// a line from the camera to what it follows have all their meshes drawn at `alpha`,
// and get their own alpha back once they are out of the way (or when Restore is
// called, as the camera goes).
class SeeThroughFade {
public:
    std::uint32_t layers = 0;
    float alpha = 0.25f;

    // Fades what stands on the lines from `eye` to each of `points` now and gives
    // back what no longer does.
    void Update(glm::vec3 eye, std::span<const glm::vec3> points);
    // The same in steps, for a camera that casts some of the lines itself: Begin, then
    // Cast for each line (or Add for each hit of one cast by the caller), then Finish.
    void Begin() { between_.clear(); }
    void Cast(glm::vec3 eye, glm::vec3 to);
    // Counts the hit's object as standing between when its collider is on `layers`.
    void Add(const RaycastHit& hit);
    void Finish();
    void Restore();

private:
    struct Faded {
        Ref<MeshRenderer> renderer;
        float alpha = 1.f;
    };
    std::vector<Faded> faded_;
    // Both kept, so that a frame with nothing new allocates nothing.
    std::vector<MeshRenderer*> between_;
    std::vector<MeshRenderer*> found_;  // one hit object's meshes
};

}  // namespace rf
