#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace rf {

// A view into the scene. The main camera is the enabled one on an active object
// with the highest depth; of equal depths, the one made first.
class Camera : public Component {
public:
    Camera();

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    glm::vec4 backgroundColor{0.3f, 0.5f, 0.8f, 1.f};

    static Camera* main();
    // Every enabled camera on an active object, in the order they were made.
    static std::vector<Camera*> allCameras();
    // The same into a list the caller keeps (cleared first), so that asking again
    // allocates nothing once the list has grown.
    static void allCameras(std::vector<Camera*>& out);

    // World to view: the camera looks down -Z of view space, +X right, +Y up.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point to screen pixels (origin bottom-left) and depth in front of the
    // camera; a point behind the camera has negative z.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long long serial_ = 0;
};

}  // namespace rf
