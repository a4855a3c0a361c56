#pragma once

#include <glm/glm.hpp>

namespace rf {

class GameObject;

// Where an object is, as drawn.
class GetBounds {
public:
    // The world centre of the box around every mesh that an object and its active
    // children carry (particle effects are not meshes and count for nothing); the
    // origin when there is none.
    static glm::vec3 GetBoundsCenter(const GameObject& obj);
};

}  // namespace rf
