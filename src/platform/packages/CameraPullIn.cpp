/*
 * Shortens a camera's distance to its focus when visible scenery blocks the view. PulledIn casts
 * from the focus toward the wanted place through SceneryBetween, which offers the hits to
 * IsScenery until one is accepted. That test ends in Drawn, a recursive search for a visible mesh.
 * No state is kept between calls.
 */
#include "platform/packages/CameraPullIn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace rf {
namespace {

// Whether the object, or an active part of it, is drawn (asked for every hit of the
// camera's lines each step, so it walks the parts rather than listing them).
bool Drawn(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const auto& c : object.components())
        if (auto* mesh = dynamic_cast<const MeshRenderer*>(c.get()); mesh && mesh->isVisible())
            return true;
    for (const Transform* child : object.transform().children())
        if (Drawn(child->gameObject())) return true;
    return false;
}

}  // namespace

bool CameraPullIn::IsScenery(const RaycastHit& hit, const Transform* ownRoot) {
    if (!hit.collider || hit.collider->gameObject().layer != 0) return false;
    if (ownRoot && &hit.collider->transform().root() == ownRoot) return false;
    return Drawn(hit.collider->gameObject());
}

bool CameraPullIn::SceneryBetween(glm::vec3 from, glm::vec3 to, const Transform* ownRoot, RaycastHit& hit) {
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    // Guards the division by length below: points this close give no usable direction, and hit is
    // left untouched.
    if (length < 1e-4f) return false;
    // The first accepted hit wins in the order RaycastAll returns them; distances are not compared
    // here.
    for (const RaycastHit& h :
         Physics::RaycastAll(from, line / length, length, kDefaultLayerMask, QueryTriggers::Ignore)) {
        if (!IsScenery(h, ownRoot)) continue;
        hit = h;
        return true;
    }
    return false;
}

glm::vec3 CameraPullIn::PulledIn(glm::vec3 focus, glm::vec3 wanted, const Transform* ownRoot, float margin,
                                 bool* pulled) {
    RaycastHit hit;
    const bool blocked = SceneryBetween(focus, wanted, ownRoot, hit);
    if (pulled) *pulled = blocked;
    if (!blocked) return wanted;
    const glm::vec3 back = focus - hit.point;
    const float room = glm::length(back);
    // With the hit 5 from the focus and a margin of 0.3, the camera stands 4.7 from the focus;
    // with only 0.2 of room it goes to the focus itself.
    return room > margin ? hit.point + back / room * margin : focus;
}

}  // namespace rf
