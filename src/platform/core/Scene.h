#pragma once

#include "platform/core/GameObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rf {

// A piece of machinery that lives with a scene (its physics world, its navmesh, its
// animators) and takes part in the frame at fixed places.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once per fixed step, after every FixedUpdate (physics steps and reports contacts).
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Once per frame after Update, routines and delayed calls.
    virtual void AfterUpdate(float /*deltaTime*/) {}
    // Once per frame after every LateUpdate (animation is evaluated here).
    virtual void LateStep(float /*deltaTime*/) {}
    // Work done while the scene loads (a navmesh build), one slice per frame of an
    // async load. Returns the fraction done; 1 when finished.
    virtual float LoadStep() { return 1.f; }
};

namespace detail {
// A small number per system or service type, handed out once on first use, so that a
// lookup by type is an index instead of a comparison of type names.
size_t NextTypeSlot();
template <typename T>
size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
}
}  // namespace detail

// The objects of one loaded scene, in creation order, and its systems.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // The scene's system of that type, made on first use.
    template <typename T>
    T& System() {
        if (T* found = FindSystem<T>()) return *found;
        auto created = std::make_unique<T>(*this);
        T& result = *created;
        const size_t slot = detail::TypeSlot<T>();
        if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = created.get();
        systems_.push_back(std::move(created));
        return result;
    }
    template <typename T>
    T* FindSystem() const {
        const size_t slot = detail::TypeSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    // In the order they were made: the order in which they take part in the frame.
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object, in creation order (destroyed ones are gone at the end of a frame).
    std::vector<GameObject*> Objects() const;
    size_t ObjectCount() const { return objects_.size() - holes_; }
    // The same walk without building a list: `f` must not make or end objects of
    // this scene (take Objects() for that).
    template <typename F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects_)
            if (o) f(*o);
    }

private:
    friend class Engine;

    void Adopt(std::unique_ptr<GameObject> object);
    // Takes the object out in constant time, leaving a hole in its slot.
    std::unique_ptr<GameObject> Release(GameObject& object);
    // Closes the holes once they are half the list, so that each object released pays
    // a constant share of the walk.
    void Compact();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // null slots until Compact
    size_t holes_ = 0;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemSlots_;  // by detail::TypeSlot
};

}  // namespace rf
