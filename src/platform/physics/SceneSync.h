#pragma once

#include "platform/core/MoveList.h"
#include "platform/physics/PhysicsRecords.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class btDiscreteDynamicsWorld;

namespace rf {

class Transform;

// Keeps the physics world and the scene's transforms in step: before a step it takes
// up what game code moved (only the transforms listed as moved, never a walk of every
// body), and after it writes the awake bodies' poses back.
class SceneSync {
public:
    SceneSync(btDiscreteDynamicsWorld& world, std::vector<std::unique_ptr<BodyRecord>>& bodies,
              std::vector<std::unique_ptr<ColliderRecord>>& colliders, WorldMarks& marks);
    // Transforms still followed let go of the world.
    ~SceneSync();
    SceneSync(const SceneSync&) = delete;
    SceneSync& operator=(const SceneSync&) = delete;

    // Follows the record's transform from now on (until Unlink).
    void Link(ColliderRecord& c);
    void Unlink(ColliderRecord& c);
    void Link(BodyRecord& b);
    void Unlink(BodyRecord& b);

    // Takes up what game code moved since the last step: only the bodies and
    // colliders whose transforms moved, in the order of the world's lists. A change
    // of any object's layer (rare: set while building) has every record looked at once.
    void TakeUpMoves();
    // Every collider at or below `t` is built again at the next flush (a body joined
    // there, and they may now belong to it).
    void MarkCollidersUnder(Transform& t);
    // A body whose transform game code wrote since the last look moves there.
    void SyncBody(BodyRecord& b);
    // The triggers riding on the body follow its pose.
    void UpdateTriggers(BodyRecord& b);

    // Before the step: forces that wait for it, and the awake bodies' velocities as
    // the step begins (for the speeds of its contacts).
    void PrepareStep(float dt);
    // After the step: the awake bodies' poses into their transforms. A body falling
    // asleep or waking marks the world's held contacts stale.
    void WriteBack();

private:
    TransformLink& LinkOf(Transform& t);
    void DropLinkIfEmpty(Transform& t);
    void SyncEverything();
    void SyncCollider(ColliderRecord& c);
    void MarkScaleChange(ColliderRecord& c);

    btDiscreteDynamicsWorld& world_;
    std::vector<std::unique_ptr<BodyRecord>>& bodies_;
    std::vector<std::unique_ptr<ColliderRecord>>& colliders_;
    WorldMarks& marks_;
    // The transforms of bodies and colliders, and which of them game code moved. The
    // map is looked up by transform only, never walked in a step.
    MoveList moves_{MoveChannel::Physics};
    using LinkTable = std::unordered_map<
        Transform*, std::unique_ptr<TransformLink>, std::hash<Transform*>,
        std::equal_to<Transform*>,
        PooledAllocator<std::pair<Transform* const, std::unique_ptr<TransformLink>>>>;
    LinkTable links_;
    std::vector<LinkTable::node_type> spareLinks_;  // entries let go, kept for later links
    std::vector<Transform*> moved_;  // scratch, kept from step to step
    std::vector<BodyRecord*> movedBodies_;
    std::vector<ColliderRecord*> movedColliders_;
    std::uint64_t layerWrites_ = ~0ull;  // ObjectLayer::writes() last taken up
};

}  // namespace rf
