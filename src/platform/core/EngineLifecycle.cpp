// Building objects, waking them in creation order, enabling and disabling, and the
// active switch that reaches down a hierarchy.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace rf {

// Carries objects from creation to their first callbacks and keeps those callbacks in step with
// the enabled and active switches. While a build is open, new objects are marked dormant and
// listed; closing the outermost build wakes them in list order, whereas outside a build a
// component activates as soon as it is attached to an active object. Builds nest as a stack whose
// top decides the scene. Enabling a component for the first time also queues it in pendingStarts_.
Scene& Engine::BuildTarget() {
    if (!builds_.empty() && builds_.back().target) return *builds_.back().target;
    return *activeScene_;
}

GameObject& Engine::CreateObject(std::string&& name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& object = *owned;
    Scene& target = BuildTarget();
    if (!builds_.empty()) {
        object.dormant_ = true;
        builds_.back().objects.emplace_back(&object);
    }
    target.Adopt(std::move(owned));
    return object;
}

void Engine::BeginBuild(Scene* target) {
    // With no target given, a nested build inherits the scene of the build around it.
    Scene* into = target ? target : &BuildTarget();
    std::vector<Ref<GameObject>> objects;
    if (!spareBuildLists_.empty()) {
        objects = std::move(spareBuildLists_.back());
        spareBuildLists_.pop_back();
    }
    builds_.push_back(Build{into, std::move(objects)});
}

void Engine::EndBuild() {
    if (builds_.empty()) return;
    Build build = std::move(builds_.back());
    // Popped before waking, so that objects made by Awake or OnEnable do not join the build that
    // is ending.
    builds_.pop_back();
    // A copy made while a scene is being built wakes with that scene, not before.
    if (!builds_.empty()) {
        auto& outer = builds_.back().objects;
        outer.insert(outer.end(), build.objects.begin(), build.objects.end());
    } else {
        // Waking may build more objects; their builds take other spare lists.
        Wake(build.objects);
    }
    // A scene's worth of list is not worth holding on to.
    constexpr size_t kKeptCapacity = 1024;
    if (build.objects.capacity() > kKeptCapacity) return;
    build.objects.clear();
    spareBuildLists_.push_back(std::move(build.objects));
}

// The flags of the whole batch are settled before the first callback runs, so an Awake that looks
// at a later object finds it no longer dormant. References are tested again in each pass because
// callbacks can end objects.
void Engine::Wake(const std::vector<Ref<GameObject>>& objects) {
    for (auto& ref : objects)
        if (ref) ref->dormant_ = false;
    for (auto& ref : objects)
        if (ref) RefreshHierarchyFlags(*ref);
    // Object by object in creation order; each component wakes and enables before
    // the next one is looked at.
    for (auto& ref : objects) {
        GameObject* object = ref.Get();
        if (!object || !object->activeInHierarchy_ || object->destroyQueued_) continue;
        for (size_t i = 0; i < object->components_.size(); ++i) {
            if (!object->activeInHierarchy_) break;
            ActivateComponent(*object->components_[i]);
        }
    }
}

// Reads the parent's stored flag instead of walking up the hierarchy, so the parent's flag must be
// up to date first.
void Engine::RefreshHierarchyFlags(GameObject& object) {
    const Transform* parent = object.transform_->parent();
    object.activeInHierarchy_ =
        object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
}

void Engine::OnComponentAttached(Component& c) {
    GameObject& object = c.gameObject();
    if (object.dormant_ || !object.activeInHierarchy_) return;
    ActivateComponent(c);
}

void Engine::ActivateComponent(Component& c) {
    if (c.destroyQueued_) return;
    if (!c.awoken_) {
        // Set before the call: if Awake switches the component off and on again, OnEnabledChanged
        // enables it directly instead of calling Awake twice, and the live_ test below then skips
        // it.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component or deactivated its object.
    if (c.enabled_ && !c.live_ && c.gameObject().activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    if (c.destroyQueued_) return;
    // Set before OnEnable so that a component disabling itself there gets its OnDisable and is not
    // queued for a start.
    c.live_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_ && c.live_) {
        c.startQueued_ = true;
        pendingStarts_.emplace_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.OnDisable();
}

void Engine::OnEnabledChanged(Component& c) {
    GameObject& object = c.gameObject();
    // Only enabled_ has changed here; ActivateComponent reads it once the object wakes or becomes
    // active.
    if (object.dormant_ || !object.activeInHierarchy_) return;
    if (c.enabled_) {
        if (!c.awoken_)
            ActivateComponent(c);
        else if (!c.live_)
            EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void Engine::OnActiveChanged(GameObject& object) {
    const Transform* parent = object.transform_->parent();
    // Under an inactive parent this is false whatever activeSelf_ says, so flipping the switch
    // there runs no callbacks.
    const bool now = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != object.activeInHierarchy_) Propagate(object, now);
}

void Engine::Propagate(GameObject& object, bool active) {
    object.activeInHierarchy_ = active;
    // Dormant objects only have their flags updated; their callbacks wait for Wake.
    if (object.dormant_) {
        for (Transform* child : object.transform_->children()) {
            GameObject& c = child->gameObject();
            if (c.activeSelf_) Propagate(c, active);
        }
        return;
    }
    if (active) {
        // The size is read on each turn because a callback may attach components; one already
        // activated on attachment passes through ActivateComponent unchanged.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            if (!object.activeInHierarchy_) return;  // a callback switched it off again
            ActivateComponent(*object.components_[i]);
        }
    } else {
        for (size_t i = 0; i < object.components_.size(); ++i) {
            if (object.activeInHierarchy_) return;
            DisableComponent(*object.components_[i]);
        }
        routines_.StopAllOn(object);
    }
    const TransformList children = object.transform_->children();
    for (Transform* child : children) {
        GameObject& c = child->gameObject();
        // If a callback flipped this object back, the nested call has already dealt with the
        // children, so the outer walk stops.
        if (object.activeInHierarchy_ != active) return;
        if (c.activeSelf_ && c.activeInHierarchy_ != active) Propagate(c, active);
    }
}

}  // namespace rf
