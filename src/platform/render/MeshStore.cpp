/*
 * Keeps the instances of the listed meshes from frame to frame and rewrites those that moved or
 * were repainted. Join and the setters only queue a mesh; Update first poses the moved ones, then
 * places the repainted ones by their material. Opaque instances lie packed in runs, with
 * runOwners_ in step beside them, while a see-through mesh holds its own instance. Each run
 * remembers the stretch written since TakeWritten last took it. Meshes sharing a transform form a
 * chain whose first one is the data kept with the followed transform.
 */
#include "platform/render/MeshStore.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshDraws.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace rf {
namespace {

using Placed = MeshPlace;

// The matrices of a solid's instance.
void Pose(MeshInstance& i, const Transform& t) {
    i.model = t.localToWorldMatrix();
    // Normals take the inverse transpose: a scale of 2 along x halves their x, which keeps them at
    // right angles to the stretched surface.
    const glm::mat3 linear(i.model);
    // A zero scale leaves nothing to see, and no normals to light.
    const glm::mat3 n = std::abs(glm::determinant(linear)) > 1e-12f
                            ? glm::transpose(glm::inverse(linear))
                            : glm::mat3(1.f);
    i.normal0 = glm::vec4(n[0], 0.f);
    i.normal1 = glm::vec4(n[1], 0.f);
    i.normal2 = glm::vec4(n[2], 0.f);
}

// The material's part of a solid's instance.
void Paint(MeshInstance& i, const Material& m) {
    i.color = m.color;
    i.patternColor = m.patternColor;
    i.uv = {m.textureOffset, m.textureScale};
    i.params = {static_cast<float>(m.pattern), m.unlit ? 1.f : 0.f, 0.f, 0.f};
}

// The run of an opaque solid: by shape, pattern and mirror, as MeshDraws groups them.
int RunOf(PrimitiveShape shape, const MeshInstance& i) {
    const bool mirrored = MeshDraws::Closed(shape) && glm::determinant(glm::mat3(i.model)) < 0.f;
    // Each shape has four runs in a row: shape number 2, patterned and not mirrored, gives 2 * 4 +
    // 2 = 10.
    return static_cast<int>(shape) * 4 + (MeshDraws::Patterned(i) ? 2 : 0) + (mirrored ? 1 : 0);
}

// Alpha 0 or less is not placed, 0.5 is see-through, 1 or more is opaque.
Placed PlaceFor(const Material& m) {
    if (m.color.w <= 0.f) return Placed::None;
    return m.color.w >= 1.f ? Placed::Opaque : Placed::SeeThrough;
}

}  // namespace

// The meshes may outlive the store, and a store_ left set would make their destructors call into
// it.
MeshStore::~MeshStore() {
    for (MeshRenderer* mesh : joined_) {
        mesh->store_ = nullptr;
        mesh->placed_ = Placed::None;
        mesh->repaintSlot_ = -1;
        mesh->nextOnTransform_ = nullptr;
    }
}

void MeshStore::Join(MeshRenderer& mesh) {
    if (mesh.store_) return;
    mesh.store_ = this;
    mesh.joinedSlot_ = joined_.size();
    joined_.push_back(&mesh);
    Follow(mesh);
    // Placing waits for the next Update, which also reads the pose then.
    Repainted(mesh);
    // Without frames to take them (a run with no window), the moves of meshes made
    // and destroyed would pile up; they are turned into repaints, which are never
    // more than the meshes listed.
    if (moves_.size() > 2 * moves_.followed() + kMovesKept) TakeMovesAsRepaints();
}

void MeshStore::TakeMovesAsRepaints() {
    moves_.TakeInto(moved_);
    for (const Transform* t : moved_)
        if (t)
            for (MeshRenderer* mesh = FirstOn(*t); mesh; mesh = mesh->nextOnTransform_) {
                // The move is used up here, so Place must read the transform again instead of
                // reusing the kept instance.
                mesh->poseStale_ = true;
                Repainted(*mesh);
            }
    // Nothing has moved since: taking again hands the emptied list, with its room,
    // back to the move list, which would otherwise pile up again from an empty one.
    moves_.TakeInto(moved_);
}

// Each list is closed up by moving its last entry into the gap, which takes the same time however
// many meshes there are but does not keep their order.
void MeshStore::Leave(MeshRenderer& mesh) {
    if (mesh.store_ != this) return;
    Unplace(mesh);
    Unfollow(mesh);
    if (mesh.repaintSlot_ >= 0) {
        const auto slot = static_cast<size_t>(mesh.repaintSlot_);
        repainted_[slot] = repainted_.back();
        repainted_[slot]->repaintSlot_ = mesh.repaintSlot_;
        repainted_.pop_back();
    }
    // Cleared after the swap: if the mesh was itself the last entry, the swap has just written its
    // old slot back.
    mesh.repaintSlot_ = -1;
    mesh.poseStale_ = false;
    const size_t at = mesh.joinedSlot_;
    joined_[at] = joined_.back();
    joined_[at]->joinedSlot_ = at;
    joined_.pop_back();
    mesh.store_ = nullptr;
}

// A mesh is queued once however often it is painted before the next Update, which reads its
// material as it is then.
void MeshStore::Repainted(MeshRenderer& mesh) {
    if (mesh.repaintSlot_ >= 0) return;
    mesh.repaintSlot_ = static_cast<int>(repainted_.size());
    repainted_.push_back(&mesh);
}

// A mesh both moved and repainted is handled in both loops and counted twice in patched_. The
// second loop can then reuse the pose the first one wrote.
void MeshStore::Update() {
    patched_ = 0;
    moves_.TakeInto(moved_);
    for (const Transform* t : moved_) {
        if (!t) continue;
        for (MeshRenderer* mesh = FirstOn(*t); mesh; mesh = mesh->nextOnTransform_) {
            if (mesh->placed_ == Placed::None) continue;  // posed when it is placed
            MeshInstance& instance = InstanceOf(*mesh);
            Pose(instance, *t);
            ++patched_;
            if (mesh->placed_ != Placed::Opaque) continue;
            // A scale turned inside out moves it to the mirrored run, or back.
            if (RunOf(mesh->shape_, instance) != mesh->placedRun_)
                Place(*mesh);
            else
                Written(mesh->placedRun_, mesh->placedIndex_);
        }
    }
    for (MeshRenderer* mesh : repainted_) {
        mesh->repaintSlot_ = -1;
        Place(*mesh);
        ++patched_;
    }
    repainted_.clear();
}

// Hands over the stretch and resets it, so a second call gives an empty one. The end is clamped
// because the run may have shrunk since: 3 to 8 in a run now 5 long gives 3 to 5. A start at or
// past the end means there is nothing to copy.
MeshStore::Stretch MeshStore::TakeWritten(int r) {
    Stretch& w = written_[static_cast<size_t>(r)];
    const Stretch taken{w.from, std::min(w.to, runs_[static_cast<size_t>(r)].size())};
    w = {};
    return taken;
}

const MeshInstance& MeshStore::SeeThroughInstance(const MeshRenderer& mesh) {
    return mesh.seeThrough_;
}

// Meant for a placed mesh. The reference into a run holds only until that run grows or shrinks.
MeshInstance& MeshStore::InstanceOf(MeshRenderer& mesh) {
    if (mesh.placed_ == Placed::Opaque)
        return runs_[static_cast<size_t>(mesh.placedRun_)][mesh.placedIndex_];
    return mesh.seeThrough_;
}

// Keeps one half-open stretch per run: writes at 2 and 9 give 2 to 10, with the untouched ones
// between included.
void MeshStore::Written(int run, size_t at) {
    Stretch& w = written_[static_cast<size_t>(run)];
    if (w.from >= w.to) {
        w = {at, at + 1};
        return;
    }
    w.from = std::min(w.from, at);
    w.to = std::max(w.to, at + 1);
}

void MeshStore::Place(MeshRenderer& mesh) {
    const Placed to = PlaceFor(mesh.material_);
    if (to == Placed::None) {
        Unplace(mesh);
        return;
    }
    // A copy, because Unplace below fills the old slot with another mesh's instance or drops it.
    MeshInstance instance;
    if (mesh.placed_ != Placed::None && !mesh.poseStale_)
        instance = InstanceOf(mesh);
    else
        Pose(instance, mesh.transform());
    mesh.poseStale_ = false;
    Paint(instance, mesh.material_);
    const int run = to == Placed::Opaque ? RunOf(mesh.shape_, instance) : 0;
    // Same list and same run: overwritten where it is, so no other mesh changes its index.
    if (to == mesh.placed_ && (to != Placed::Opaque || run == mesh.placedRun_)) {
        InstanceOf(mesh) = instance;
        if (to == Placed::Opaque) Written(run, mesh.placedIndex_);
        return;
    }
    Unplace(mesh);
    Put(mesh, to, run, instance);
}

// The mesh must be unplaced before this, or its old entry would stay behind. Its index is the
// list's size before the push.
void MeshStore::Put(MeshRenderer& mesh, Placed to, int run, const MeshInstance& instance) {
    mesh.placed_ = to;
    if (to == Placed::Opaque) {
        auto& instances = runs_[static_cast<size_t>(run)];
        mesh.placedRun_ = run;
        mesh.placedIndex_ = instances.size();
        instances.push_back(instance);
        runOwners_[static_cast<size_t>(run)].push_back(&mesh);
        Written(run, mesh.placedIndex_);
    } else {
        mesh.placedIndex_ = seeThrough_.size();
        seeThrough_.push_back(&mesh);
        mesh.seeThrough_ = instance;
    }
}

// Removing index 2 of 5 moves the instance at 4 into 2, and its owner must learn the new index.
// Does nothing to the lists for a mesh that is not placed.
void MeshStore::Unplace(MeshRenderer& mesh) {
    const size_t at = mesh.placedIndex_;
    if (mesh.placed_ == Placed::Opaque) {
        const auto r = static_cast<size_t>(mesh.placedRun_);
        auto& instances = runs_[r];
        auto& owners = runOwners_[r];
        instances[at] = instances.back();
        owners[at] = owners.back();
        owners[at]->placedIndex_ = at;
        instances.pop_back();
        owners.pop_back();
        // Only a filled gap is a write; removing the last one just shortens the run.
        if (at < instances.size()) Written(mesh.placedRun_, at);
    } else if (mesh.placed_ == Placed::SeeThrough) {
        seeThrough_[at] = seeThrough_.back();
        seeThrough_[at]->placedIndex_ = at;
        seeThrough_.pop_back();
    }
    mesh.placed_ = Placed::None;
}

MeshRenderer* MeshStore::FirstOn(const Transform& t) {
    return static_cast<MeshRenderer*>(MoveList::DataOf(t, MoveChannel::Render));
}

void MeshStore::Follow(MeshRenderer& mesh) {
    Transform& t = mesh.transform();
    if (MeshRenderer* first = FirstOn(t)) {
        // Put in behind the first mesh, so the pointer kept with the transform stays as it is.
        mesh.nextOnTransform_ = first->nextOnTransform_;
        first->nextOnTransform_ = &mesh;
        return;
    }
    mesh.nextOnTransform_ = nullptr;
    moves_.Follow(t, &mesh);
}

void MeshStore::Unfollow(MeshRenderer& mesh) {
    Transform& t = mesh.transform();
    MeshRenderer* first = FirstOn(t);
    // The first mesh is the one the move list points to, so the next in the chain takes over, or
    // the transform is no longer followed.
    if (first == &mesh) {
        if (mesh.nextOnTransform_)
            moves_.Follow(t, mesh.nextOnTransform_);
        else
            moves_.Unfollow(t);
    } else {
        for (MeshRenderer* m = first; m; m = m->nextOnTransform_)
            if (m->nextOnTransform_ == &mesh) {
                m->nextOnTransform_ = mesh.nextOnTransform_;
                break;
            }
    }
    mesh.nextOnTransform_ = nullptr;
}

}  // namespace rf
