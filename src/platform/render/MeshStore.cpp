#include "platform/render/MeshStore.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace rf {
namespace {

using Placed = MeshPlace;

// The matrices of a solid's instance.
void Pose(MeshInstance& i, const Transform& t) {
    i.model = t.localToWorldMatrix();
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

Placed PlaceFor(const Material& m) {
    if (m.color.w <= 0.f) return Placed::None;
    return m.color.w >= 1.f ? Placed::Opaque : Placed::SeeThrough;
}

}  // namespace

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
    Repainted(mesh);
}

void MeshStore::Leave(MeshRenderer& mesh) {
    if (mesh.store_ != this) return;
    Unplace(mesh);
    Unfollow(mesh);
    if (mesh.repaintSlot_ >= 0) repainted_[static_cast<size_t>(mesh.repaintSlot_)] = nullptr;
    mesh.repaintSlot_ = -1;
    const size_t at = mesh.joinedSlot_;
    joined_[at] = joined_.back();
    joined_[at]->joinedSlot_ = at;
    joined_.pop_back();
    mesh.store_ = nullptr;
}

void MeshStore::Repainted(MeshRenderer& mesh) {
    if (mesh.repaintSlot_ >= 0) return;
    mesh.repaintSlot_ = static_cast<int>(repainted_.size());
    repainted_.push_back(&mesh);
}

void MeshStore::Update() {
    patched_ = 0;
    moves_.TakeInto(moved_);
    for (const Transform* t : moved_) {
        if (!t) continue;
        for (MeshRenderer* mesh = FirstOn(*t); mesh; mesh = mesh->nextOnTransform_) {
            if (mesh->placed_ == Placed::None) continue;  // posed when it is placed
            Pose(InstanceOf(*mesh), *t);
            ++patched_;
        }
    }
    for (MeshRenderer* mesh : repainted_) {
        if (!mesh) continue;
        mesh->repaintSlot_ = -1;
        Place(*mesh);
        ++patched_;
    }
    repainted_.clear();
}

const MeshInstance& MeshStore::SeeThroughInstance(const MeshRenderer& mesh) {
    return mesh.seeThrough_;
}

MeshInstance& MeshStore::InstanceOf(MeshRenderer& mesh) {
    if (mesh.placed_ == Placed::Opaque)
        return opaque_[static_cast<size_t>(mesh.placedShape_)][mesh.placedIndex_];
    return mesh.seeThrough_;
}

void MeshStore::Place(MeshRenderer& mesh) {
    const Placed to = PlaceFor(mesh.material_);
    if (to != mesh.placed_ || (to == Placed::Opaque && mesh.placedShape_ != mesh.shape_)) {
        MeshInstance kept;
        const bool posed = mesh.placed_ != Placed::None;
        if (posed) kept = InstanceOf(mesh);
        Unplace(mesh);
        if (!posed) Pose(kept, mesh.transform());
        mesh.placed_ = to;
        mesh.placedShape_ = mesh.shape_;
        if (to == Placed::Opaque) {
            const auto s = static_cast<size_t>(mesh.shape_);
            mesh.placedIndex_ = opaque_[s].size();
            opaque_[s].push_back(kept);
            opaqueOwners_[s].push_back(&mesh);
        } else if (to == Placed::SeeThrough) {
            mesh.placedIndex_ = seeThrough_.size();
            seeThrough_.push_back(&mesh);
            mesh.seeThrough_ = kept;
        }
    }
    if (to != Placed::None) Paint(InstanceOf(mesh), mesh.material_);
}

void MeshStore::Unplace(MeshRenderer& mesh) {
    const size_t at = mesh.placedIndex_;
    if (mesh.placed_ == Placed::Opaque) {
        const auto s = static_cast<size_t>(mesh.placedShape_);
        auto& instances = opaque_[s];
        auto& owners = opaqueOwners_[s];
        instances[at] = instances.back();
        owners[at] = owners.back();
        owners[at]->placedIndex_ = at;
        instances.pop_back();
        owners.pop_back();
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
