/*
 * Settles whether a trigger touches another object from bounding boxes and simple shape tests.
 * DecideTriggerPair goes through the other object's shapes and asks DecideByBounds about each,
 * first with the trigger as the exact shape and then with the roles swapped. One undecided shape
 * leaves the whole pair undecided and takes back the touches appended for it. The tests lean to
 * Unsure: a box is enlarged or approximated only in ways that cannot produce a false Inside or
 * Outside.
 */
#include "platform/physics/TriggerBounds.h"

#include "platform/physics/PhysicsRecords.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

// The box's centre and half size in the trigger's own frame, as a box along the
// trigger's axes that holds it.
void LocalBox(const btTransform& pose, const btVector3& center, const btVector3& half,
              btVector3& localCenter, btVector3& localHalf) {
    // The inverse pose brings the centre into the trigger's frame. The half size grows with
    // rotation: a box of half size 1 seen by a trigger turned 45 degrees about y gets about 1.41
    // along x and z, and still 1 along y.
    localCenter = pose.invXform(center);
    const btMatrix3x3& r = pose.getBasis();  // columns: the trigger's axes in the world
    for (int i = 0; i < 3; ++i)
        localHalf[i] = std::abs(r[0][i]) * half[0] + std::abs(r[1][i]) * half[1] +
                       std::abs(r[2][i]) * half[2];
}

BoundsVerdict AgainstLocalBox(const btVector3& c, const btVector3& e, const btVector3& h) {
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float d = std::abs(c[i]);
        // One separated axis is enough for Outside, while Inside needs all three. With h = 1.5 and
        // e = 1 on an axis, a centre 3 away is clear (3 - 1 > 1.5), 0.5 away is inside (0.5 + 1 <=
        // 1.5), and 1 away straddles.
        if (d - e[i] > h[i]) return BoundsVerdict::Outside;
        if (d + e[i] > h[i]) inside = false;
    }
    return inside ? BoundsVerdict::Inside : BoundsVerdict::Unsure;
}

float DistanceToSegment2(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const float len2 = ab.length2();
    // Clamping keeps the nearest point between the ends. A segment of no length, as in a capsule
    // of zero half height, uses a itself and avoids dividing by zero.
    const float t = len2 > 0.f ? std::clamp((p - a).dot(ab) / len2, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).length2();
}

}  // namespace

BoundsVerdict DecideByBounds(const btCollisionShape& trigger, const btTransform& pose,
                             const btVector3& boxMin, const btVector3& boxMax, float slop) {
    const btVector3 widen(slop, slop, slop);
    // The widened box serves both answers: Outside must hold at the slop distance too, and Inside
    // becomes a little harder to reach.
    const btVector3 lo = boxMin - widen;
    const btVector3 hi = boxMax + widen;
    const btVector3 center = (lo + hi) * 0.5f;
    const btVector3 half = (hi - lo) * 0.5f;
    switch (trigger.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(trigger);
            btVector3 c, e;
            LocalBox(pose, center, half, c, e);
            return AgainstLocalBox(c, e, box.getHalfExtentsWithMargin());
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(trigger).getRadius();
            const btVector3& s = pose.getOrigin();
            float near2 = 0.f;
            float far2 = 0.f;
            for (int i = 0; i < 3; ++i) {
                const float below = lo[i] - s[i];
                const float above = s[i] - hi[i];
                // The gap is 0 on an axis where the sphere's centre lies between the faces, so
                // near2 is the squared distance to the box's nearest point and far2 to its
                // farthest corner. For a box from 2 to 4 along x and -1 to 1 on the others, seen
                // from the origin, near2 is 4 and far2 is 18: radius 1 is Outside, 3 Unsure, 5
                // Inside.
                const float gap = std::max({below, above, 0.f});
                near2 += gap * gap;
                const float reach = std::max(std::abs(s[i] - lo[i]), std::abs(s[i] - hi[i]));
                far2 += reach * reach;
            }
            if (near2 > r * r) return BoundsVerdict::Outside;
            return far2 <= r * r ? BoundsVerdict::Inside : BoundsVerdict::Unsure;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(trigger);
            const int up = capsule.getUpAxis();
            const float r = capsule.getRadius();
            const float hh = capsule.getHalfHeight();
            btVector3 c, e;
            LocalBox(pose, center, half, c, e);
            btVector3 bound(r, r, r);
            bound[up] = hh + r;
            // The capsule's bounding box can rule a touch out but cannot prove one, since the
            // rounded ends leave its corners empty. The eight corners are tested for that.
            if (AgainstLocalBox(c, e, bound) == BoundsVerdict::Outside) return BoundsVerdict::Outside;
            // The points within r of the axis form a convex set: the box is inside when
            // its eight corners are.
            btVector3 axis(0, 0, 0);
            axis[up] = hh;
            const btVector3 a = pose(-axis);
            const btVector3 b = pose(axis);
            for (int k = 0; k < 8; ++k) {
                const btVector3 corner((k & 1) ? hi.x() : lo.x(), (k & 2) ? hi.y() : lo.y(),
                                       (k & 4) ? hi.z() : lo.z());
                if (DistanceToSegment2(corner, a, b) > r * r) return BoundsVerdict::Unsure;
            }
            return BoundsVerdict::Inside;
        }
        default: return BoundsVerdict::Unsure;
    }
}

bool DecideTriggerPair(ColliderRecord& trigger, const btCollisionObject& other, float touchSlop,
                       std::vector<BoundTouch>& boundTouches) {
    const btCollisionShape& t = *trigger.object->getCollisionShape();
    const btTransform& pose = trigger.object->getWorldTransform();
    const float slop = touchSlop + 1e-3f;
    const btCollisionShape* shape = other.getCollisionShape();
    const size_t before = boundTouches.size();
    btVector3 triggerLo, triggerHi;
    t.getAabb(pose, triggerLo, triggerHi);
    const auto decide = [&](const btCollisionShape& part, const btTransform& x, ColliderRecord* rec) {
        btVector3 lo, hi;
        part.getAabb(x, lo, hi);
        BoundsVerdict verdict = DecideByBounds(t, pose, lo, hi, slop);
        // Swapping the roles helps when the trigger is the smaller one: a wide box is never inside
        // it, yet the trigger's bounds may lie wholly inside the box.
        if (verdict == BoundsVerdict::Unsure)
            verdict = DecideByBounds(part, x, triggerLo, triggerHi, slop);
        switch (verdict) {
            case BoundsVerdict::Inside:
                // A shape with no record, or one that resolves to the trigger itself, counts as
                // decided but reports no touch.
                if (rec && rec != &trigger) boundTouches.push_back({&trigger, rec});
                return true;
            case BoundsVerdict::Outside: return true;
            case BoundsVerdict::Unsure: return false;
        }
        return false;
    };
    bool decided = true;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes() && decided; ++i)
            decided = decide(*compound->getChildShape(i),
                             other.getWorldTransform() * compound->getChildTransform(i),
                             ResolveCollider(&other, i));
    } else if (!shape->isConcave()) {
        decided = decide(*shape, other.getWorldTransform(), ResolveCollider(&other, 0));
    } else {
        decided = false;
    }
    // Children found inside before the undecided one are removed again, so they are not reported
    // here as well as by the exact test. Entries from earlier pairs stay.
    if (!decided) boundTouches.resize(before);
    return decided;
}

}  // namespace rf
