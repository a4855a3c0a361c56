/*
 * Turns the object to face the point where a ray through the screen meets a collider. Update picks
 * the pixel, RayThrough turns it into a world ray, and the raycast's hit point becomes the target.
 * When one of these steps fails, the rotation stays as it was.
 */
#include "effects/ScreenPoint.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"

namespace rf {
namespace {

// The inverse of the camera's WorldToScreenPoint: the ray from the camera through a
// screen pixel (origin bottom-left).
bool RayThrough(const Camera& camera, glm::vec2 pixel, glm::vec3& origin, glm::vec3& direction) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    const glm::mat4 toWorld = glm::inverse(camera.ProjectionMatrix(w / h) * camera.ViewMatrix());
    // Maps pixels to the range -1 to 1: at a width of 800, x = 400 gives 0 and x = 800 gives 1.
    const glm::vec2 ndc{pixel.x / w * 2.f - 1.f, pixel.y / h * 2.f - 1.f};
    // The same pixel is taken back to the world at both depth ends, -1 and 1; the ray runs from
    // the first point to the second.
    glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1.f, 1.f);
    if (nearPoint.w == 0.f || farPoint.w == 0.f) return false;
    origin = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 along = glm::vec3(farPoint) / farPoint.w - origin;
    if (glm::length(along) == 0.f) return false;
    direction = glm::normalize(along);
    return true;
}

}  // namespace

void ScreenPoint::Update() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    // Integer halves, as the screen has whole pixels.
    const glm::vec2 pixel{static_cast<float>(Screen::width() / 2) + offset.x,
                          static_cast<float>(Screen::height() / 2) + offset.y};
    glm::vec3 origin, direction;
    if (!RayThrough(*camera, pixel, origin, direction)) return;
    RaycastHit hit;
    if (Physics::Raycast(origin, direction, hit, Physics::kInfinity, mask))
        transform().LookAt(hit.point);
}

}  // namespace rf
