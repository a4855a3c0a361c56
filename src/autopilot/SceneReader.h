#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace rf {

class GameObject;

// What the autopilot may know of the game: what a player sees on the screen and in the
// world, read from the scene and never changed. Buttons are found by the names the
// scene builders give them; things in the world by their tags.
class SceneReader {
public:
    struct VisibleButton {
        std::string name;
        glm::vec2 screen{0.f};  // its centre in screen pixels, origin bottom-left
    };

    // The buttons of those names that a press at their centre would reach now (shown,
    // clickable and not covered by a panel in front of them), in hierarchy order.
    static std::vector<VisibleButton> Buttons(const std::vector<std::string_view>& names);
    // The first of `buttons` with that name, or null.
    static const VisibleButton* Find(const std::vector<VisibleButton>& buttons, std::string_view name);
    // Whether an object of that name is shown (active in the hierarchy).
    static bool Shown(std::string_view name);
    // The first object of that name, shown or not; null if none.
    static GameObject* Named(std::string_view name);

    // The first object with that tag that is in play (active); null if none.
    static GameObject* Tagged(std::string_view tag);
    static std::vector<GameObject*> AllTagged(std::string_view tag);

    // The way over the navmesh of the scene in play, corners first to last; empty when
    // there is no navmesh or no way.
    static std::vector<glm::vec3> Path(const glm::vec3& from, const glm::vec3& to);
    static float PathLength(const glm::vec3& from, const std::vector<glm::vec3>& corners);

    // The main camera's ground-plane forward (unit, y = 0); +Z without a camera.
    static glm::vec3 CameraForward();
};

}  // namespace rf
