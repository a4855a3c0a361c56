/*
 * Stores a local pose and works out the world pose on demand. The local setters end in Touch,
 * which takes a new serial and marks the whole subtree stale; the world getters then refresh only
 * the cached part they need, asking the parent first. World-space setters convert into the
 * parent's space and go through the local ones. Code that changes the parent must also mark the
 * subtree if its world pose is to be read again.
 */
#include "platform/core/Transform.h"

#include "platform/core/ComponentPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace rf {

// The pool is chosen by type and the size is ignored; operator delete has to give the block back
// to this same pool.
void* Transform::operator new(std::size_t) { return ComponentPool::Of<Transform>().Take(); }

void Transform::operator delete(void* transform) { ComponentPool::Of<Transform>().Give(transform); }

namespace {

// One count of pose writes for every transform: a serial says which write came last.
std::uint64_t g_writeSerial = 0;
// Counts matrix rebuilds only; refreshing a cached rotation, scale or inverse does not add to it.
std::uint64_t g_worldComputations = 0;

// fmod keeps the sign, so -90 becomes 270. A result within 1e-4 of a full turn becomes 0, which
// also catches a tiny negative angle that rounds to 360 after the addition.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}

}  // namespace

Transform::~Transform() {
    // Most transforms are followed by no system: their followers' lines stay unread.
    if (!following_) return;
    // Lists still following must let go before this memory returns to the pool.
    for (Follower& f : followers_)
        if (f.list) f.list->Unfollow(*this);
}

std::uint64_t Transform::worldComputations() { return g_worldComputations; }

void Transform::Touch() {
    ++writeCount_;
    // localSerial_ changes only for a write to this transform, while worldSerial_ also changes
    // when an ancestor is written.
    localSerial_ = ++g_writeSerial;
    MarkMoved(localSerial_);
}

// The whole subtree moves with a write: each transform under it is marked once per
// write, and its world pose is computed again only when next read.
void Transform::MarkMoved(std::uint64_t serial) {
    worldSerial_ = serial;
    stale_ = kAll;
    if (following_)
        for (Follower& f : followers_)
            if (f.list && f.movedSlot < 0) f.list->Note(*this);
    // The walk does not stop at a child that is already stale, because its serial must still
    // become that of the latest write.
    for (Transform* child : children_) child->MarkMoved(serial);
}

const glm::mat4& Transform::world() const {
    if (stale_ & kMatrix) {
        // The rightmost factor applies first: scale, then rotation, then translation.
        const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                                glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.f), localScale_);
        world_ = parent_ ? parent_->world() * local : local;
        stale_ &= static_cast<std::uint8_t>(~kMatrix);
        ++g_worldComputations;
    }
    return world_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // A quaternion off unit length would bring unwanted scale into the matrix.
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const { return world(); }

glm::vec3 Transform::position() const {
    // Goes through the parent's matrix, so reading the position of a moved leaf does not rebuild
    // the leaf's own.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    if (stale_ & kRotation) {
        // Normalized at each level so that rounding does not build up along a deep chain.
        worldRotation_ =
            parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        stale_ &= static_cast<std::uint8_t>(~kRotation);
    }
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (stale_ & kScale) {
        // A product per axis, which cannot express skew. A parent scaled (2, 1, 1) over a child
        // turned 90 degrees about Z gives (2, 1, 1), though the stretch falls on the child's y
        // axis.
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        stale_ &= static_cast<std::uint8_t>(~kScale);
    }
    return worldScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    // Cancels the parent's part: parent * (inverse(parent) * q) is q again.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// The order is free, since both steps convert through the parent alone. The subtree is marked
// twice.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(world() * glm::vec4(local, 1.f));
}

// The inverse has a stale bit of its own, so it is computed only for transforms asked for it. It
// needs a world matrix without a zero scale.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    if (stale_ & kInverse) {
        worldInverse_ = glm::inverse(world());
        stale_ &= static_cast<std::uint8_t>(~kInverse);
    }
    return glm::vec3(worldInverse_ * glm::vec4(point, 1.f));
}

void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
    // A local delta is turned but not scaled, so a length of 1 moves one world unit even under a
    // scaled parent.
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    const glm::quat r = QuatFromEuler(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the transform's
    // own.
    if (inWorldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 side = glm::cross(worldUp, dir);
    // Looking along worldUp leaves no side vector. With dir (0, 1, 0) the substitute gives side
    // (1, 0, 0) and up (0, 0, -1).
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(glm::vec3(0, 0, -1), dir);
    side = glm::normalize(side);
    const glm::vec3 up = glm::cross(dir, side);
    // The columns are the images of the x, y and z axes, so local +Z ends up facing the target.
    SetRotation(glm::quat_cast(glm::mat3(side, up, dir)));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so a transform cannot become its own parent either. A null
    // parent skips the loop and makes this a root.
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::Warning("\"{}\" cannot become a child of its own descendant", gameObject().name);
            return;
        }
    }
    // Read before parent_ changes, as these getters go through the current parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) {
        // From the back: the child made last is the one most often taken away.
        auto& siblings = parent_->children_;
        // base() points one past the element found: in [a, b, c], finding b yields c, hence the -
        // 1. This transform must be in the list.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        SetLocalScale(worldScale / glm::max(ps, glm::vec3(1e-6f)));
    }
    // Needed even when no setter ran above, because a new parent alone changes the world pose of
    // the whole subtree.
    Touch();
    if (Engine* engine = Engine::CurrentOrNull()) engine->OnActiveChanged(gameObject());
}

// Unlike SetParent with null, this neither marks the subtree nor tells the engine, so world values
// cached under the old parent remain.
void Transform::DetachToEnd() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Warning("\"{}\" has no child {} (it has {})", gameObject().name, index, childCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Each pass resolves one name among direct children, and an empty path gives this transform. The
// first match wins without backing up: if two children are named "a" and only the second has a
// "b", "a/b" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject().name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// A root answers 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// Also true for the transform itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Rotation order Z, then X, then Y: q = qy * qx * qz.
glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[column][row]; for R = Ry Rx Rz: R(1,2) = -sin x, R(0,2) = sin y cos x,
    // R(2,2) = cos y cos x, R(1,0) = cos x sin z, R(1,1) = cos x cos z.
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    // The clamp matters here: a sine rounded just past 1 would make asin return NaN.
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.74 degrees of pitch cos x is almost 0, and both arguments of each atan2 fade
    // with it.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: the roll folds into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // Only one combined angle is left to recover: (90, 30, 10) comes back as (90, 20, 0),
        // which is the same rotation.
        z = 0.f;
    }
    // asin and atan2 give signed angles, so a pitch of -30 leaves as 330.
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace rf
