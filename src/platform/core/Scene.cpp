/*
 * Keeps a scene's objects in a list of slots, with each object storing its own slot number.
 * Release moves the owner out and leaves a null there, so walks test each slot, and Compact later
 * renumbers the survivors without changing their order.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

namespace rf {

namespace detail {
size_t NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}
}  // namespace detail

Scene::~Scene() {
    // Objects first: their components still talk to the systems as they go.
    objects_.clear();
    // These raw pointers into systems_ go first, so a lookup made while a system ends finds null.
    systemSlots_.clear();
    systems_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> all;
    all.reserve(ObjectCount());
    for (const auto& o : objects_)
        if (o) all.push_back(o.get());
    return all;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const size_t slot = object.sceneSlot_;
    // An object already released, or held by another scene, fails here and leaves holes_
    // unchanged.
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    ++holes_;
    return std::move(objects_[slot]);
}

void Scene::Compact() {
    // With 10 slots, 4 holes wait and 5 start the walk.
    if (holes_ == 0 || 2 * holes_ < objects_.size()) return;
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    holes_ = 0;
}

}  // namespace rf
