#pragma once

#include <glm/glm.hpp>

namespace rf {

class Transform;
struct RaycastHit;

// The pull-in the game's follow cameras share: what of the scenery stands on the
// line from the point a camera looks at to where it would stand. Only the default
// layer counts; triggers, the followed object's own body (everything under
// `ownRoot`) and colliders with nothing drawn on them or their parts (an invisible
// barrier, the lid over a level) never stand in the view.
class CameraPullIn {
public:
    // Whether a hit of a cast on any layers is such scenery.
    static bool IsScenery(const RaycastHit& hit, const Transform* ownRoot);
    // The first such hit on the segment from `from` to `to`, or false.
    static bool SceneryBetween(glm::vec3 from, glm::vec3 to, const Transform* ownRoot, RaycastHit& hit);
    // Where a camera that wants to be at `wanted` may stand: there, or `margin` short
    // of the first scenery toward `focus` (at the focus with no room for the margin).
    static glm::vec3 PulledIn(glm::vec3 focus, glm::vec3 wanted, const Transform* ownRoot, float margin,
                              bool* pulled = nullptr);
};

}  // namespace rf
