#pragma once

#include "platform/core/Component.h"
#include "platform/core/MoveList.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace rf {

// Position, rotation and scale of an object, relative to its parent. Axes: +Y up,
// +Z forward, +X right; Euler angles are degrees applied Z, then X, then Y, and are
// read back in 0..360.
//
// The world pose is kept, not recomputed per read: a write marks the transform and
// everything under it stale (and lists those followed by a system in its MoveList),
// and a stale world matrix, rotation or scale is computed once, on its next read,
// from the parent's. Reads give the same bits as computing up the chain each time.
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    void Translate(const glm::vec3& delta, bool inWorldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Transform* parent() const { return parent_; }
    Transform& root();
    // With `worldPositionStays` the object keeps where it is in the world; without,
    // it keeps its local layout under the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or none (with a log line) when out of range.
    Transform* GetChild(int index) const;
    // The direct child of that name; a path "a/b" walks down.
    Transform* Find(std::string_view path) const;
    const TransformList& children() const { return children_; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    // Counts writes of this transform's own pose and parent.
    unsigned long long writeCount() const { return writeCount_; }
    // Serials of the engine's one count of transform writes: the last write of this
    // transform's own pose or parent, and the last write of it or anything above it
    // (its world pose is unchanged while that stays the same).
    std::uint64_t localSerial() const { return localSerial_; }
    std::uint64_t worldSerial() const { return worldSerial_; }
    // How many world matrices have been computed, by every transform: a move of a
    // parent costs each child one, on its next read.
    static std::uint64_t worldComputations();

    static void operator delete(void* transform);  // back to the pool

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& q);

private:
    friend class GameObject;
    friend class Engine;
    friend class MoveList;

    // Leaves its parent as it ends: no pose to keep, no move to announce and no
    // activation to pass on, as the transform is freed straight after.
    void DetachToEnd();

    // Transforms take their storage from their class's pool (ComponentPool.h); only
    // GameObject makes them.
    static void* operator new(std::size_t size);

    // A write of this transform's pose or parent.
    void Touch();
    void MarkMoved(std::uint64_t serial);
    const glm::mat4& world() const;

    // What one system keeps of this transform (see MoveList).
    struct Follower {
        MoveList* list = nullptr;
        void* data = nullptr;
        int movedSlot = -1;   // index in the list's moved transforms, while listed
        int memberSlot = -1;  // index in the list's members
    };
    enum Stale : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8, kAll = 15 };

    // What ending the transform reads comes first (its first two cache lines): the
    // parent, the children and whether any system follows it.
    Transform* parent_ = nullptr;
    TransformList children_;
    std::uint8_t following_ = 0;  // a bit per MoveChannel followed
    mutable std::uint8_t stale_ = kAll;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    // The kept world pose is read only once computed (stale_ starts with every bit),
    // so it is left unset when the transform is made; the matrices come last, so a
    // new object writes two cache lines fewer.
    mutable glm::vec3 worldScale_;
    unsigned long long writeCount_ = 0;
    std::uint64_t localSerial_ = 0;
    std::uint64_t worldSerial_ = 0;
    Follower followers_[kMoveChannels];
    mutable glm::quat worldRotation_;
    mutable glm::mat4 world_;
    mutable glm::mat4 worldInverse_;
};

}  // namespace rf
