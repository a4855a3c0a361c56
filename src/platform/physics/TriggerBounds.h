#pragma once

// How a trigger's pairs are decided without the penetration solver. Shared by the
// physics .cpp files only; Bullet's types are forward-declared.

#include <vector>

class btCollisionObject;
class btCollisionShape;
class btTransform;
class btVector3;

namespace rf {

struct ColliderRecord;

enum class BoundsVerdict {
    Inside,   // the box lies wholly within the trigger: they touch
    Outside,  // the box is wholly clear of the trigger: they do not
    Unsure,   // the box straddles the trigger's surface: only the exact test can tell
};

// Decides a trigger (a box, sphere or capsule shape at `pose`) against an axis-aligned
// box that holds the other shape. Both answers but Unsure are certain, so a pair whose
// bounds lie deep inside or clear of the trigger needs no exact test: the exact test
// runs only while the other crosses the trigger's surface, at entry and at exit.
// `slop` widens the box by the distance at which the exact test still counts a touch.
// Any other trigger shape (a mesh) is always Unsure.
BoundsVerdict DecideByBounds(const btCollisionShape& trigger, const btTransform& pose,
                             const btVector3& boxMin, const btVector3& boxMax, float slop);

// A trigger pair found touching by bounds alone.
struct BoundTouch {
    ColliderRecord* a;  // the trigger
    ColliderRecord* b;
};

// Decides each collider of `other` (a compound's children one by one) against the
// trigger: the other's bounds against the trigger's shape, else the trigger's bounds
// against the other's shape (a small trigger by a wide solid, a shot by the ground).
// Appends the colliders found inside to `touches`. False, with nothing appended,
// when any of them straddles a surface (then the exact test decides the pair) or a
// shape is a mesh. `touchSlop`: the distance at which the exact test still counts a
// touch; the bounds take that and a little more, so a verdict of Outside is never a
// touch the exact test would see.
bool DecideTriggerPair(ColliderRecord& trigger, const btCollisionObject& other, float touchSlop,
                       std::vector<BoundTouch>& touches);

}  // namespace rf
