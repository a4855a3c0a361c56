#include "platform/packages/WholeInView.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rf {
namespace {
void Grow(const Transform& at, glm::vec3& low, glm::vec3& high, bool& any) {
    if (!at.gameObject().activeInHierarchy()) return;
    const MeshRenderer* mesh = at.gameObject().GetComponent<MeshRenderer>();
    if (mesh && mesh->isVisible() && mesh->shape() != PrimitiveShape::Quad &&
        mesh->shape() != PrimitiveShape::Plane) {
        // The unit box's world box: its middle, and half the sum of its axes' lengths
        // along each world axis.
        const glm::mat4 m = at.localToWorldMatrix();
        const glm::vec3 middle(m[3]);
        const glm::vec3 half = 0.5f * (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) +
                                       glm::abs(glm::vec3(m[2])));
        low = glm::min(low, middle - half);
        high = glm::max(high, middle + half);
        any = true;
    }
    for (const Transform* child : at.children()) Grow(*child, low, high, any);
}
}  // namespace

bool WholeInView::DrawnBounds(const Transform& root, glm::vec3& low, glm::vec3& high) {
    low = glm::vec3(std::numeric_limits<float>::max());
    high = -low;
    bool any = false;
    // Walked by hand rather than gathered into a list: cameras ask every step.
    Grow(root, low, high, any);
    return any;
}

float WholeInView::DistanceToSee(const Camera* camera, glm::vec3 aim, glm::vec3 direction,
                                 glm::vec3 low, glm::vec3 high, float lagDegrees) {
    const float fov = camera ? camera->fieldOfView : 60.f;
    const float nearPlane = camera ? camera->nearClipPlane : 0.3f;
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) /
                                                    static_cast<float>(Screen::height())
                                              : 1.f;
    // The half angles of the picture, less the lag, and room at the edges for the
    // parts' animation, which moves them after the cameras have placed themselves.
    const float lag = glm::radians(std::clamp(lagDegrees, 0.f, 20.f));
    const float halfUp = glm::radians(fov * 0.5f);
    const float tanUp = std::tan(std::max(halfUp - lag, glm::radians(5.f))) * 0.88f;
    const float tanAcross =
        std::tan(std::max(std::atan(std::tan(halfUp) * aspect) - lag, glm::radians(5.f))) * 0.88f;
    const glm::vec3 ahead = -direction;
    glm::vec3 right = glm::cross(ahead, glm::vec3(0, 1, 0));
    right = glm::dot(right, right) > 1e-8f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(right, ahead);
    float needed = 0.f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 q = glm::vec3{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                      corner & 4 ? high.z : low.z} -
                            aim;
        const float depth = glm::dot(q, ahead);  // beyond the aim, seen from the camera
        needed = std::max({needed, std::abs(glm::dot(q, right)) / tanAcross - depth,
                           std::abs(glm::dot(q, up)) / tanUp - depth, 2.f * nearPlane - depth});
    }
    return needed;
}

}  // namespace rf
