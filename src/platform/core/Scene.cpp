#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace rf {

Scene::~Scene() {
    // Objects first: their components still talk to the systems as they go.
    objects_.clear();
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
    all.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o) all.push_back(o.get());
    return all;
}

size_t Scene::ObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](const auto& o) { return o != nullptr; }));
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    for (auto& slot : objects_)
        if (slot.get() == &object) return std::move(slot);
    return nullptr;
}

void Scene::Compact() { std::erase(objects_, nullptr); }

}  // namespace rf
