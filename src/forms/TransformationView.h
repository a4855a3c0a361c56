#pragma once

#include <glm/glm.hpp>

namespace rf {

class GameObject;

// The transformation camera's framing: far enough back for the form that comes out
// of the change too (the bus is long), so the next form's camera takes over where it
// wants to be. Given to the level as LevelHooks::fitTransformationView.
class TransformationView {
public:
    static void Fit(GameObject& camera, GameObject* destination, glm::vec2& remembered);
};

}  // namespace rf
