// The ends of components, objects and scenes, carried out at the end of a frame.
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <functional>

namespace rf {

void Engine::QueueDestroy(GameObject& object, float seconds) {
    if (seconds > 0.f) {
        delayedDestroys_.push_back({time_.time + seconds, delayedOrder_++, Ref<GameObject>(&object)});
        std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), std::greater<>{});
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
    // An object ended now was mostly made long ago and has left the caches: its first
    // lines are asked for at once, to arrive while the frame goes on.
    WarmEnd(object);
}

void Engine::QueueDestroy(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void Engine::RunDelayedDestroys() {
    // Timed destroys come due in game time, as delayed calls do; an object already gone
    // is skipped when its time comes.
    while (!delayedDestroys_.empty() && delayedDestroys_.front().due <= time_.time + kTimeSlack) {
        std::pop_heap(delayedDestroys_.begin(), delayedDestroys_.end(), std::greater<>{});
        Ref<GameObject> object = std::move(delayedDestroys_.back().object);
        delayedDestroys_.pop_back();
        if (object) QueueDestroy(*object, 0.f);
    }
}

void Engine::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    // The queues trade buffers with the batches being carried out, so a steady game
    // allocates nothing here.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyBatch_);
        components.swap(componentDestroyQueue_);
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        components.clear();
        componentDestroyBatch_.swap(components);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyBatch_);
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
        objects.clear();
        destroyBatch_.swap(objects);
    }
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
        if (scene) scene->Compact();
}

void Engine::Retire(Component& c) {
    // From here on nothing wakes or enables it again: taking a child of a hidden
    // parent off its parent on the way out must not show it for a moment.
    c.destroyQueued_ = true;
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    // Its delayed calls go now (through its own list of them), and its routines.
    scheduler_.Cancel(c);
    routines_.StopAllOf(c);
    for (int pass = 0; pass < kPassCount; ++pass) {
        const int slot = c.passSlot_[pass];
        if (slot < 0) continue;
        ClassPass& entry = ClassPassOf(pass, c);
        entry.list[static_cast<size_t>(slot)] = nullptr;
        c.passSlot_[pass] = -1;
        ++entry.holes;
    }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& object = c.gameObject();
    Retire(c);
    auto& list = object.components_;
    std::erase_if(list, [&](const GameObject::ComponentPtr& p) { return p.get() == &c; });
}

void Engine::DestroyNow(GameObject& object) {
    // Children first, so that a parent's OnDestroy still sees no half-torn child.
    // The children as they are now, kept on one stack shared by the nested calls (each
    // takes its own stretch and gives it back), so that ending objects allocates
    // nothing once the stack has grown. Never destroyed: an engine may end late.
    static std::vector<Transform*>& pending = *new std::vector<Transform*>();
    // Its components and its first routine are asked for before the children are
    // ended, so that those reads overlap (see WarmEnd).
    for (auto& c : object.components_) __builtin_prefetch(c.get(), 1);
    routines_.WarmRoutinesOf(object);
    const size_t first = pending.size();
    const auto& kids = object.transform_->children();
    pending.insert(pending.end(), kids.begin(), kids.end());
    const size_t last = pending.size();
    for (size_t i = first; i < last; ++i) DestroyNow(pending[i]->gameObject());
    pending.resize(first);
    object.destroyQueued_ = true;
    for (auto& c : object.components_) Retire(*c);
    routines_.StopAllOn(object);
    object.transform_->DetachToEnd();
    std::unique_ptr<GameObject> owned = object.scene_->Release(object);
    owned.reset();
}

// An object ended a scene's worth of objects after it was made finds none of its
// records cached, and the reads of its end follow one another (the object, then its
// component list, then each component, then the component's calls and routines).
// When it is queued, the first of them are asked for at once: by the end of the frame
// they have come in while other work went on. Only hints: nothing is written.
void Engine::WarmEnd(const GameObject& object) {
    auto warm = [](const void* p) { __builtin_prefetch(p, 1); };
    const auto* t = reinterpret_cast<const char*>(object.transform_.get());
    warm(t);
    warm(t + 64);  // the children and the followers' bits
    if (!object.components_.empty()) warm(object.components_.data());
    warm(&HandleTable::SlotOf(object.Handle().index));
    routines_.WarmListOf(object);
    const auto& objects = object.scene_->objects_;
    if (object.sceneSlot_ < objects.size()) warm(&objects[object.sceneSlot_]);
}

void Engine::MoveToPersistent(GameObject& object) {
    GameObject& root = object.transform_->root().gameObject();
    if (root.scene_ == persistentScene_.get()) return;
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->transform_->children())
            subtree.push_back(&child->gameObject());
    for (GameObject* o : subtree) persistentScene_->Adopt(o->scene_->Release(*o));
}

void Engine::UnloadScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    for (GameObject* root : scene->GetRootGameObjects()) QueueDestroy(*root, 0.f);
    FlushDestroys();
    scene.reset();
}

}  // namespace rf
