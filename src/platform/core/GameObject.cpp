/*
 * Builds and ends game objects, switches them on and off, passes named messages to their
 * components and looks them up by name or tag. An object owns its transform and its components,
 * while the parent and child links between transforms are plain pointers that the destructor has
 * to untie. Changes that concern the whole game, such as activation, a newly attached component or
 * a queued destruction, are recorded here and then handed to the current Engine. The lookups walk
 * the active scene first and the persistent scene second, and pass over inactive objects.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentPool.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace rf {

namespace detail {
const TransformList& ChildrenOf(const Transform& t) { return t.children(); }
const Transform* ParentOf(const Transform& t) { return t.parent(); }
GameObject& ObjectOf(const Transform& t) { return t.gameObject(); }
}  // namespace detail

GameObject::GameObject(std::string&& objectName) : name(std::move(objectName)) {
    transform_.reset(new Transform);  // not value-initialised: see its kept world pose
    transform_->gameObject_ = this;
}

GameObject::~GameObject() {
    // The engine detaches an object before freeing it; this keeps a parent's list
    // sound even when a whole scene is torn down at once.
    if (transform_->parent_) {
        auto& siblings = transform_->parent_->children_;
        std::erase(siblings, transform_.get());
    }
    // Children are not freed with their parent here; they are left as roots, so none keeps a
    // pointer to the ended transform.
    for (Transform* child : transform_->children_) {
        child->parent_ = nullptr;
        child->Touch();
    }
    // Members declared after the list, name and tag among them, would otherwise end before it.
    // Clearing it here lets a component's destructor still read them.
    components_.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    GameObject& object = Engine::Current().CreateObject(std::move(name));
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Engine::Current().OnActiveChanged(*this);
}

// The size can be ignored because the class is final, so each request is for exactly one
// GameObject.
void* GameObject::operator new(std::size_t) { return ComponentPool::Of<GameObject>().Take(); }

void GameObject::operator delete(void* object) { ComponentPool::Of<GameObject>().Give(object); }

// The owner and the pass flags are set before the engine hears of the component. The reference c
// stays valid after the move, since only the owning pointer changes hands.
void GameObject::AttachComponent(ComponentPtr component, const PassRunner (&runners)[3]) {
    Component& c = *component;
    c.gameObject_ = this;
    if (components_.capacity() == 0) components_.reserve(4);  // one allocation for most objects
    c.wantsUpdate_ = runners[0] != nullptr;
    c.wantsFixedUpdate_ = runners[1] != nullptr;
    c.wantsLateUpdate_ = runners[2] != nullptr;
    // Runners are stored per class, under the pool's id; AddComponent passes the same three for a
    // class each time, so writing them again changes nothing.
    if (c.pool_) {
        PassRunner* known = Component::RunnersOf(c.pool_->id());
        for (int pass = 0; pass < 3; ++pass) known[pass] = runners[pass];
    }
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAttached(c);
}

void GameObject::SendMessage(std::string_view operation, const OpArg& arg) {
    if (!activeInHierarchy_) return;
    // A receiver may add or remove components; walk the ones there now. An object
    // has a few components: their handles are kept on the stack, so that a message
    // (sent by animation events and hits every frame) allocates nothing.
    constexpr size_t kOnStack = 16;
    Ref<Component> onStack[kOnStack];
    std::vector<Ref<Component>> many;
    const size_t count = components_.size();
    Ref<Component>* receivers = onStack;
    // 16 components still fit on the stack; a 17th moves all the handles to the vector.
    if (count > kOnStack) {
        many.resize(count);
        receivers = many.data();
    }
    for (size_t i = 0; i < count; ++i) receivers[i] = Ref<Component>(components_[i].get());
    // A component destroyed by an earlier receiver reads as none and is skipped; one added
    // meanwhile waits for the next message.
    for (size_t i = 0; i < count; ++i)
        if (receivers[i]) receivers[i]->CallOperation(operation, arg);
}

void GameObject::BroadcastMessage(std::string_view operation, const OpArg& arg) {
    if (!activeInHierarchy_) return;
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(this)};
    // The list grows while it is walked, hence the index: an iterator would dangle after a
    // reallocation. A with children B and C, and D under B, gives A, B, C, D. Inactive descendants
    // are listed too, but SendMessage turns them away.
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i])
            for (Transform* child : targets[i]->transform().children())
                targets.emplace_back(&child->gameObject());
    for (auto& target : targets)
        if (target) target->SendMessage(operation, arg);
}

GameObject* GameObject::Find(std::string_view objectName) {
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* o : scene->Objects())
            if (o->activeInHierarchy_ && o->name == objectName) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view wanted) {
    Engine& engine = Engine::Current();
    GameObject* found = nullptr;
    // The walk has no early exit, so the test on found keeps the first match from being
    // overwritten by later ones.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        scene->ForEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy_ && o.tag == wanted) found = &o;
        });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted) {
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(wanted, found);
    return found;
}

void GameObject::FindGameObjectsWithTag(std::string_view wanted, std::vector<GameObject*>& out) {
    Engine& engine = Engine::Current();
    out.clear();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        scene->ForEachObject([&](GameObject& o) {
            if (o.activeInHierarchy_ && o.tag == wanted) out.push_back(&o);
        });
}

void Destroy(GameObject* object, float seconds) {
    if (!object) return;
    Engine::Current().QueueDestroy(*object, seconds);
}

void Destroy(Component* component) {
    if (!component) return;
    // The transform is held apart from the component list, and the object's own code reads it
    // without a null check, so it has to last as long as the object.
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("the transform of \"{}\" cannot be destroyed on its own; destroy the object",
                     component->gameObject().name);
        return;
    }
    Engine::Current().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Engine::Current().MoveToPersistent(*object);
}

}  // namespace rf
