#pragma once

#include "platform/core/Operations.h"
#include "platform/core/PooledAllocator.h"
#include "platform/core/Ref.h"

#include <fmt/core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rf {

class Component;
class ComponentPool;
class Scene;
class Transform;
struct ComponentDelete;
// A transform's children, in the engine's pooled blocks: a new parent (a shot with
// its trail and spark) takes a list without calling malloc.
using TransformList = std::vector<Transform*, PooledAllocator<Transform*>>;
// One pass over a list of components of one class (Component.h).
using PassRunner = void (*)(Component* const* list, std::size_t count);

// An object's layer, a number (0..31 where physics reads it). Every assignment that
// changes one is counted, so that the physics world takes up a new layer without
// looking at every object in every step.
class ObjectLayer {
public:
    ObjectLayer(int value = 0) : value_(value) {}
    ObjectLayer(const ObjectLayer& other) = default;
    ObjectLayer& operator=(int value) {
        if (value != value_) {
            value_ = value;
            ++writes_;
        }
        return *this;
    }
    ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }
    operator int() const { return value_; }
    static std::uint64_t writes() { return writes_; }

private:
    int value_;
    static inline std::uint64_t writes_ = 0;
};

// A thing in a scene: a name, a tag, a layer, an active switch, a transform and
// components. Objects are made with Create (or Instantiate) and end with Destroy or
// with their scene.
// An object begins on a cache line; what ending it reads (its transform, its
// components, its scene place and the starts of its name and tag) lies in its first
// two.
class alignas(64) GameObject final : public Object {
public:
    // Makes an object in the scene being built or played, optionally under a parent
    // (keeping the local layout at the origin of the parent).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;
    // Its `name`, `tag` and `layer` are public fields, declared at the end of the
    // class (after what ending an object reads).

    // Objects take their storage from their class's pool (ComponentPool.h); only the
    // engine makes them.
    static void operator delete(void* object);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    // Its place in its scene's creation order (an object kept across loads goes last).
    size_t sceneOrder() const { return sceneSlot_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Waking and enabling (or disabling) of this object and its active children
    // happens inside the call.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a list the caller keeps (cleared first): asking every frame
    // allocates nothing once the list has grown.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    using ComponentPtr = std::unique_ptr<Component, ComponentDelete>;
    // Kept in the engine's shared pools: making and ending an object calls no malloc.
    using ComponentList = std::vector<ComponentPtr, PooledAllocator<ComponentPtr>>;
    const ComponentList& components() const { return components_; }

    // Calls the named operation on every component of this object that offers it;
    // silently nothing where none does. Inactive objects receive nothing.
    void SendMessage(std::string_view operation, const OpArg& arg = {});
    // The same for this object and all its active descendants.
    void BroadcastMessage(std::string_view operation, const OpArg& arg = {});

    // The first active object of that name (or tag) in the loaded scenes, or none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The same into a list the caller keeps (cleared first), so that asking every
    // frame allocates nothing once the list has grown.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    explicit GameObject(std::string&& objectName);
    static void* operator new(std::size_t size);
    // `runners` are the class's passes, null for those it takes no part in.
    void AttachComponent(ComponentPtr component, const PassRunner (&runners)[3]);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <typename T>
    T* FirstInChildren(bool includeInactive) const;

    std::unique_ptr<Transform> transform_;
    ComponentList components_;
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;  // index in the scene's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dormant_ = false;  // built but not yet woken (scene or prefab under construction)
    bool destroyQueued_ = false;

public:
    ObjectLayer layer;
    std::string name;
    std::string tag = "Untagged";
};

// Ends the object (with its children) at the end of this frame, or after `seconds`
// of game time.
void Destroy(GameObject* object, float seconds = 0.f);
void Destroy(Component* component);
// Keeps the object (a root, or the root of it) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace rf

#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"

#include <new>

namespace rf {

namespace detail {
// Hierarchy access for the templates below, which cannot see Transform's definition.
const TransformList& ChildrenOf(const Transform& t);
const Transform* ParentOf(const Transform& t);
GameObject& ObjectOf(const Transform& t);
}  // namespace detail

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its transform");
    // Storage from the class's pool: components of one class lie together, so that a
    // pass over them walks memory in order.
    ComponentPool& pool = ComponentPool::Of<T>();
    struct GiveBack {  // the slot goes back if the constructor throws
        ComponentPool& pool;
        void* slot;
        ~GiveBack() { if (slot) pool.Give(slot); }
    } guard{pool, pool.Take()};
    T& result = *new (guard.slot) T(std::forward<Args>(args)...);
    guard.slot = nullptr;
    static_cast<Component&>(result).pool_ = &pool;
    ComponentPtr component(&result);
    // A class is visited each frame only when it (or a base of its own) overrides
    // the pass: the member pointer then no longer has Component's type.
    constexpr bool update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    constexpr bool fixed = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    constexpr bool late = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    using Hit = void (Component::*)(Collider&);
    using Touch = void (Component::*)(Collision&);
    static_cast<Component&>(result).hearsContacts_ =
        !std::is_same_v<decltype(&T::OnTriggerEnter), Hit> ||
        !std::is_same_v<decltype(&T::OnTriggerStay), Hit> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), Hit> ||
        !std::is_same_v<decltype(&T::OnCollisionEnter), Touch> ||
        !std::is_same_v<decltype(&T::OnCollisionStay), Touch> ||
        !std::is_same_v<decltype(&T::OnCollisionExit), Touch>;
    static constexpr PassRunner kRunners[3] = {
        update ? &Component::RunPassOf<T, 0> : nullptr,
        fixed ? &Component::RunPassOf<T, 1> : nullptr,
        late ? &Component::RunPassOf<T, 2> : nullptr,
    };
    AttachComponent(std::move(component), kRunners);
    return result;
}

template <typename T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_.get();
    } else {
        for (const auto& c : components_)
            if (auto* match = dynamic_cast<T*>(c.get())) return match;
        return nullptr;
    }
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
    for (Transform* child : detail::ChildrenOf(*transform_))
        detail::ObjectOf(*child).CollectInChildren(out, includeInactive);
}

// CollectInChildren's order, stopping at the first match without building a list.
template <typename T>
T* GameObject::FirstInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
        if (auto* match = dynamic_cast<T*>(c.get())) return match;
    for (Transform* child : detail::ChildrenOf(*transform_))
        if (T* match = detail::ObjectOf(*child).FirstInChildren<T>(includeInactive)) return match;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FirstInChildren<T>(includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_.get(); t; t = detail::ParentOf(*t))
        if (T* match = detail::ObjectOf(*t).GetComponent<T>()) return match;
    return nullptr;
}

}  // namespace rf

// Every user of objects needs their transforms.
#include "platform/core/Transform.h"

// A layer prints as its number.
template <>
struct fmt::formatter<rf::ObjectLayer> : fmt::formatter<int> {
    template <typename Context>
    auto format(const rf::ObjectLayer& layer, Context& ctx) const {
        return fmt::formatter<int>::format(static_cast<int>(layer), ctx);
    }
};
