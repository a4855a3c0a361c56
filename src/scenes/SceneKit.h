#pragma once

#include "platform/render/PrimitiveShape.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

namespace rf {

class Button;
class GameObject;
class Image;
class Text;
class Transform;
struct MapPoint;

// The building blocks the scene builders share: visible solids, invisible places and
// user-interface elements laid out in the 1280x720 reference canvas.
//
// UI elements are placed by an anchor in their parent's rectangle (0,0 bottom-left,
// 1,1 top-right) that is also their pivot, so `position` moves them inwards from
// that corner or edge: {0,1} with {20,-20} sits 20 px in from the top-left corner.
class SceneKit {
public:
    static glm::quat Yaw(float degrees);

    // An object with a primitive mesh of that colour, scaled and placed under `parent`.
    static GameObject& Solid(std::string name, Transform* parent, PrimitiveShape shape,
                             glm::vec3 localPosition, glm::vec3 scale, glm::vec4 color);
    // A place with no look of its own (start points, spawn points).
    static GameObject& Place(std::string name, Transform* parent, const MapPoint& point);

    // The root of a piece of user interface.
    static GameObject& Canvas(std::string name, int sortingOrder);
    static GameObject& Element(std::string name, Transform& parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size);
    // An element that covers its parent's whole rectangle.
    static GameObject& Stretch(std::string name, Transform& parent);
    static Image& Panel(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, glm::vec4 color);
    static Text& Label(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, std::string text, int fontSize = 24,
                       glm::vec4 color = glm::vec4(1.f));
    // A button with its caption, calling `onClick` when pressed.
    static Button& MakeButton(std::string name, Transform& parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, std::string caption,
                              std::function<void()> onClick,
                              glm::vec4 color = glm::vec4(0.15f, 0.35f, 0.75f, 1.f));
};

}  // namespace rf
