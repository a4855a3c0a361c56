/*
 * Keeps a list of enabled cameras in the engine's registry, picks among them and projects world
 * points to the screen. OnEnable and OnDisable maintain the list, yet its readers still skip dead
 * or inactive entries. The serial taken at construction settles order and ties, whatever order
 * cameras were enabled in.
 */
#include "platform/view/Camera.h"

#include "platform/view/CameraRegistry.h"
#include "platform/view/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace rf {

Camera::Camera() : serial_(++CameraRegistry::Get().made) {}

void Camera::OnEnable() { CameraRegistry::Get().live.emplace_back(this); }

void Camera::OnDisable() {
    // Entries whose camera is already gone are swept out as well.
    std::erase_if(CameraRegistry::Get().live,
                  [&](const Ref<Camera>& c) { return !c || c == this; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const auto& ref : CameraRegistry::Get().live)
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->serial_ < b->serial_; });
}

Camera* Camera::main() {
    // The deepest live camera, the first made among equals; read off the registry
    // without building allCameras' list (asked several times a frame).
    Camera* best = nullptr;
    for (const auto& ref : CameraRegistry::Get().live) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->serial_ < best->serial_))
            best = c;
    }
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    // The game's axes are +X right, +Y up, +Z forward; view space looks down -Z.
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), transform().position()) *
                           glm::mat4_cast(transform().rotation());
    // The flip comes after the inverse pose: a point 5 ahead has z 5 in the camera's own axes and
    // -5 in view space.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float safeAspect = aspect > 0.f ? aspect : 1.f;
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Far stays at least twice near, so the depth range is never empty: near 0.3 with far 0.1
    // gives 0.6.
    const float farPlane = std::max(farClipPlane, nearPlane * 2.f);
    const float fov = std::clamp(fieldOfView, 1e-2f, 179.f);
    return glm::perspective(glm::radians(fov), safeAspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = ProjectionMatrix(w / h) * view;
    const float depthAhead = -view.z;
    // In this projection w equals the depth ahead, so 0 means a point in the camera's own plane;
    // the screen's centre stands in for the division.
    if (clip.w == 0.f) return {w * 0.5f, h * 0.5f, depthAhead};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to pixels: x 0.5 on a width of 1280 gives 960. Behind the camera the negative w
    // mirrors x and y, so check z first.
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, depthAhead};
}

}  // namespace rf
