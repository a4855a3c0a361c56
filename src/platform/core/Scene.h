#pragma once

#include "platform/core/GameObject.h"

#include <memory>
#include <string>
#include <typeindex>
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
        for (auto& [type, system] : systems_)
            if (type == typeid(T)) return static_cast<T&>(*system);
        auto created = std::make_unique<T>(*this);
        T& result = *created;
        systems_.emplace_back(typeid(T), std::move(created));
        return result;
    }
    template <typename T>
    T* FindSystem() const {
        for (auto& [type, system] : systems_)
            if (type == typeid(T)) return static_cast<T*>(system.get());
        return nullptr;
    }
    const std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>>& systems() const {
        return systems_;
    }

    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object, in creation order (destroyed ones are gone at the end of a frame).
    std::vector<GameObject*> Objects() const;
    size_t ObjectCount() const;

private:
    friend class Engine;

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void Compact();

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // null slots until Compact
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
};

}  // namespace rf
