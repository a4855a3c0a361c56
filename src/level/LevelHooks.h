#pragma once

#include <glm/glm.hpp>

#include <functional>

namespace rf {

class GameObject;

// Code of the layers above the level (the forms and the enemies) that the level's
// controllers call. Handed in by scenes/GameHooks.cpp; a hook not handed in does
// nothing.
class LevelHooks {
public:
    // A thing fallen out of the world: true when it was a living enemy robot, now
    // counted dead (its death is then the level's to replace).
    static std::function<bool(GameObject& fallen)> claimFallenEnemy;
    // Sets the transformation camera's follow distance and height for a change to
    // `destination` (none: back to the robot); `remembered` is the framing the
    // transformation camera started with, kept across transformations.
    static std::function<void(GameObject& camera, GameObject* destination, glm::vec2& remembered)>
        fitTransformationView;

    static bool ClaimFallenEnemy(GameObject& fallen);
    static void FitTransformationView(GameObject& camera, GameObject* destination,
                                      glm::vec2& remembered);
};

}  // namespace rf
