#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace rf {

class MiniMapMarker;

// The minimap package's map: a top-down view that follows a target object. The view
// is centred on the target every frame after the objects have moved; with no target
// it stays where it was.
class MiniMap : public Component {
public:
    Ref<GameObject> target;
    float zoom = 1.f;

    void SetTarget(GameObject* newTarget) { target = newTarget; }
    GameObject* Target() const { return target.Get(); }
    glm::vec3 center() const { return center_; }

    // The markers of the scene that are shown on the map now (from the interface's
    // list of markers, in no promised order).
    std::vector<MiniMapMarker*> VisibleMarkers() const;

    void LateUpdate() override;
    // Drawn by the interface exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 center_{0.f};
    ActiveSlot uiSlot_;
};

// A marker of the minimap package: an icon drawn on the map at its object's place.
class MiniMapMarker : public Component {
public:
    std::string icon;
    glm::vec4 color{1.f};

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    // Takes the marker off the map for good (the component is destroyed at the end of
    // the frame and reads as hidden from now on).
    void Remove();

    // Shown, not removed, and its object active and the component enabled.
    bool IsShown() const;

    // In the interface's list of markers exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot uiSlot_;
    bool visible_ = true;
    bool removed_ = false;
};

}  // namespace rf
