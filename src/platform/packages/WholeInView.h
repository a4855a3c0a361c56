#pragma once

#include <glm/glm.hpp>

namespace rf {

class Camera;
class Transform;

// What a follow camera needs to keep a whole object in its picture.
class WholeInView {
public:
    // The box around the shown meshes of `root` and everything under it (flat shadows
    // and decals, quads and planes, left out); false when none is shown.
    static bool DrawnBounds(const Transform& root, glm::vec3& low, glm::vec3& high);
    // How far from `aim` the camera, looking at it from `direction` (unit, from `aim`
    // toward the camera), must stand to see the box whole, with `lagDegrees` of
    // room at every edge for a look that trails the aim.
    static float DistanceToSee(const Camera* camera, glm::vec3 aim, glm::vec3 direction,
                               glm::vec3 low, glm::vec3 high, float lagDegrees);
};

}  // namespace rf
