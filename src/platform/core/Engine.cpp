#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>

namespace rf {

Engine* Engine::current_ = nullptr;

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void RefFault(const char* what) {
    Log::Error("engine: {}", what);
    std::abort();
}

Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<SteadyClock>()),
      random_(options.seed),
      store_(options.store ? std::move(options.store) : KeyValueStore::OpenInMemory()) {
    previous_ = current_;
    current_ = this;
    clockStart_ = clock_->Now();
    lastTick_ = clockStart_;
    activeScene_ = std::make_unique<Scene>("", -1);
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Scenes end with their objects' OnDisable and OnDestroy, as at a scene load.
    UnloadScene(std::move(activeScene_));
    UnloadScene(std::move(persistentScene_));
    pendingLoad_.reset();
    services_.clear();
    current_ = previous_;
}

Engine& Engine::Current() {
    if (!current_) RefFault("no engine is running");
    return *current_;
}

Engine* Engine::CurrentOrNull() { return current_; }

void Engine::ReplaceStore(std::unique_ptr<KeyValueStore> store) {
    if (store) store_ = std::move(store);
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick() {
    const double now = clock_->Now();
    const double real = std::max(0.0, now - lastTick_);
    lastTick_ = now;
    RunFrame(real);
}

void Engine::RunFrame(double realDelta) {
    using Wall = std::chrono::steady_clock;
    auto since = [](Wall::time_point from) {
        return std::chrono::duration<double, std::milli>(Wall::now() - from).count();
    };
    const Wall::time_point frameStart = Wall::now();
    FrameTimings spent;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    const double capped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.time += capped * t.timeScale;
    t.unscaledTime += realDelta;
    t.realtime = clock_->Now() - clockStart_;

    // By index: a service may make another on first use (the renderer asks for the
    // render settings), which joins the list while it is walked.
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->BeginFrame();
    RunStarts();

    // Fixed steps cover the scaled time of the frame; none while the time scale is 0.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeSlack) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunPass(kFixedUpdate);
        const Wall::time_point physicsStart = Wall::now();
        ForEachSystem([&](SceneSystem& s) { s.FixedStep(t.fixedDeltaTime); });
        spent.physics += since(physicsStart);
        routines_.Resume(RoutinePhase::FixedStep, t.frameCount, t.time, clock_->Now());
        t.inFixedStep = false;
        RunStarts();
    }

    RunPass(kUpdate);
    routines_.Resume(RoutinePhase::Update, t.frameCount, t.time, clock_->Now());
    scheduler_.RunDue(t.time);
    for (auto& d : delayedDestroys_)
        if (d.due <= t.time + kTimeSlack && d.object) QueueDestroy(*d.object, 0.f);
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        return !d.object || d.due <= t.time + kTimeSlack;
    });
    const Wall::time_point navigationStart = Wall::now();
    ForEachSystem([&](SceneSystem& s) { s.AfterUpdate(t.deltaTime); });
    spent.navigation = since(navigationStart);

    RunPass(kLateUpdate);
    ForEachSystem([&](SceneSystem& s) { s.LateStep(t.deltaTime); });

    const Wall::time_point renderStart = Wall::now();
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->Render();
    spent.render = since(renderStart);
    routines_.Resume(RoutinePhase::EndOfFrame, t.frameCount, t.time, clock_->Now());

    FlushDestroys();
    AdvanceLoad();
    CompactPasses();
    spent.logic = std::max(since(frameStart) - spent.physics - spent.navigation - spent.render, 0.0);
    timings_ = spent;
}

void Engine::RunStarts() {
    // Only the components waiting now: ones enabled during these Starts wait for
    // the next round (before Update, or at the start of the next frame).
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_ || c->destroyQueued_) continue;
        c->started_ = true;
        c->Start();
        if (c->wantsUpdate_) passes_[kUpdate].push_back(c);
        if (c->wantsFixedUpdate_) passes_[kFixedUpdate].push_back(c);
        if (c->wantsLateUpdate_) passes_[kLateUpdate].push_back(c);
    }
}

void Engine::RunPass(Pass pass) {
    // Components start only between passes and leave only at the end of a frame,
    // so the list does not change length while it is walked.
    auto& list = passes_[pass];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->live_) continue;
        switch (pass) {
            case kUpdate: c->Update(); break;
            case kFixedUpdate: c->FixedUpdate(); break;
            case kLateUpdate: c->LateUpdate(); break;
            default: break;
        }
    }
}

void Engine::CompactPasses() {
    if (!passesDirty_) return;
    for (auto& list : passes_) std::erase(list, nullptr);
    passesDirty_ = false;
}

void Engine::ForEachSystem(const std::function<void(SceneSystem&)>& f) {
    for (Scene* scene : {persistentScene_.get(), activeScene_.get()})
        if (scene)
            for (auto& [type, system] : scene->systems_) f(*system);
}

// ---------------------------------------------------------------- lifecycle

Scene& Engine::BuildTarget() {
    if (!builds_.empty() && builds_.back().target) return *builds_.back().target;
    return *activeScene_;
}

GameObject& Engine::CreateObject(std::string name) {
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
    builds_.push_back(Build{target ? target : &BuildTarget(), {}});
}

void Engine::EndBuild() {
    if (builds_.empty()) return;
    Build build = std::move(builds_.back());
    builds_.pop_back();
    // A copy made while a scene is being built wakes with that scene, not before.
    if (!builds_.empty()) {
        auto& outer = builds_.back().objects;
        outer.insert(outer.end(), build.objects.begin(), build.objects.end());
        return;
    }
    Wake(build.objects);
}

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
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component or deactivated its object.
    if (c.enabled_ && !c.live_ && c.gameObject().activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    if (c.destroyQueued_) return;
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
    const bool now = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != object.activeInHierarchy_) Propagate(object, now);
}

void Engine::Propagate(GameObject& object, bool active) {
    object.activeInHierarchy_ = active;
    if (object.dormant_) {
        for (Transform* child : object.transform_->children()) {
            GameObject& c = child->gameObject();
            if (c.activeSelf_) Propagate(c, active);
        }
        return;
    }
    if (active) {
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
    const std::vector<Transform*> children = object.transform_->children();
    for (Transform* child : children) {
        GameObject& c = child->gameObject();
        if (object.activeInHierarchy_ != active) return;
        if (c.activeSelf_ && c.activeInHierarchy_ != active) Propagate(c, active);
    }
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(GameObject& object, float seconds) {
    if (seconds > 0.f) {
        delayedDestroys_.push_back({time_.time + seconds, Ref<GameObject>(&object)});
        return;
    }
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&c);
}

void Engine::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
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
    scheduler_.Cancel(c);
    routines_.StopAllOf(c);
    for (auto& list : passes_)
        for (auto& slot : list)
            if (slot == &c) {
                slot = nullptr;
                passesDirty_ = true;
            }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& object = c.gameObject();
    Retire(c);
    auto& list = object.components_;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void Engine::DestroyNow(GameObject& object) {
    // Children first, so that a parent's OnDestroy still sees no half-torn child.
    const std::vector<Transform*> children = object.transform_->children();
    for (Transform* child : children) DestroyNow(child->gameObject());
    object.destroyQueued_ = true;
    for (auto& c : object.components_) Retire(*c);
    routines_.StopAllOn(object);
    object.transform_->SetParent(nullptr, true);
    std::unique_ptr<GameObject> owned = object.scene_->Release(object);
    owned.reset();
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
    scene->Compact();
    scene.reset();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, int buildIndex, std::function<void()> build) {
    sceneEntries_.push_back(SceneEntry{std::move(name), buildIndex, std::move(build)});
}

const SceneEntry* Engine::FindScene(std::string_view name) const {
    for (const auto& entry : sceneEntries_)
        if (SameName(entry.name, name)) return &entry;
    return nullptr;
}

const SceneEntry* Engine::FindScene(int buildIndex) const {
    for (const auto& entry : sceneEntries_)
        if (entry.buildIndex == buildIndex) return &entry;
    return nullptr;
}

bool Engine::LoadSceneNow(const SceneEntry& entry) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->entry = &entry;
    pendingLoad_->state = std::make_shared<AsyncState>();
    pendingLoad_->async = false;
    AdvanceLoad();
    return true;
}

AsyncOperation Engine::RequestLoad(const SceneEntry* entry, bool async, std::string_view asked) {
    auto state = std::make_shared<AsyncState>();
    if (!entry) {
        Log::Error("scene \"{}\" is not in the build; staying in \"{}\"", asked,
                   activeScene_->name());
        state->failed = true;
        state->isDone = true;  // done at once, so whatever waits for it goes on
        return AsyncOperation(state);
    }
    if (pendingLoad_) {
        Log::Warning("scene \"{}\" asked for while \"{}\" is loading; the later request wins",
                     entry->name, pendingLoad_->entry->name);
        // The replaced load completes as failed: its waiting routines resume.
        pendingLoad_->state->failed = true;
        pendingLoad_->state->isDone = true;
    }
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->entry = entry;
    pendingLoad_->state = state;
    pendingLoad_->async = async;
    return AsyncOperation(state);
}

// Runs at the end of a frame. A plain load finishes in one go; an async load
// builds in one frame, lets the scene's systems work a slice per frame (the navmesh
// build drives the progress), and replaces the scene when activation is allowed.
void Engine::AdvanceLoad() {
    while (pendingLoad_) {
        PendingLoad& load = *pendingLoad_;
        if (load.stage == 0) {
            load.staging = std::make_unique<Scene>(load.entry->name, load.entry->buildIndex);
            BeginBuild(load.staging.get());
            load.entry->build();
            load.built = std::move(builds_.back().objects);
            builds_.pop_back();
            load.stage = 1;
            load.state->progress = 0.3f;
            if (load.async) return;
        }
        if (load.stage == 1) {
            float least = 1.f;
            for (auto& [type, system] : load.staging->systems_) least = std::min(least, system->LoadStep());
            load.state->progress = 0.3f + 0.6f * least;
            if (least >= 1.f) load.stage = 2;
            if (load.async && load.stage != 2) return;
            if (!load.async) continue;
        }
        if (load.stage == 2) {
            load.state->progress = 0.9f;
            if (load.async && !load.state->allowSceneActivation) return;
            ActivateLoaded();
            return;  // a load asked for while the new scene woke waits for the next frame
        }
    }
}

void Engine::ActivateLoaded() {
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
    std::unique_ptr<Scene> old = std::exchange(activeScene_, std::move(load->staging));
    UnloadScene(std::move(old));
    load->state->progress = 1.f;
    load->state->isDone = true;
    Wake(load->built);
}

// ---------------------------------------------------------------- application

void Engine::SendApplicationPause(bool paused) {
    std::vector<Ref<Component>> live;
    ForEachLiveComponent([&](Component& c) { live.emplace_back(&c); });
    for (auto& ref : live)
        if (ref) ref->OnApplicationPause(paused);
    for (auto& ref : live)
        if (ref) ref->OnApplicationFocus(!paused);
}

void Engine::SendApplicationQuit() {
    std::vector<Ref<Component>> live;
    ForEachLiveComponent([&](Component& c) { live.emplace_back(&c); });
    for (auto& ref : live)
        if (ref) ref->OnApplicationQuit();
}

}  // namespace rf
