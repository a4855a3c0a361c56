// The engine's frame: construction, services, the frame loop and its passes, and the
// whole-game calls. The rest of the engine lives beside this file, one seam each:
// EngineLifecycle.cpp (building, waking, enabling), EngineDestruction.cpp (ends of
// objects and scenes), EngineScenes.cpp (registry and loading).
#include "platform/core/Engine.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace rf {

Engine* Engine::current_ = nullptr;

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
    serviceSlots_.clear();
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

EngineModule& Engine::AddService(size_t slot, std::unique_ptr<EngineModule> service) {
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = service.get();
    const PhaseSet phases = service->phases();
    for (int p = 0; p < kFramePhaseCount; ++p)
        if (phases & PhaseBit(static_cast<FramePhase>(p))) servicesByPhase_[p].push_back(service.get());
    services_.push_back(std::move(service));
    return *services_.back();
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick() {
    const double now = clock_->Now();
    const double real = std::max(0.0, now - lastTick_);
    lastTick_ = now;
    RunFrame(real);
}

void Engine::RunServices(FramePhase phase, size_t count) {
    auto& list = servicesByPhase_[static_cast<int>(phase)];
    for (size_t i = 0; i < count && i < list.size(); ++i) list[i]->RunPhase(phase);
}

// The frame runs kFramePhases in its order; each phase is its services, then the
// engine's own work of that phase.
void Engine::RunFrame(double realDelta) {
    using Wall = std::chrono::steady_clock;
    auto since = [](Wall::time_point from) {
        return std::chrono::duration<double, std::milli>(Wall::now() - from).count();
    };
    // The frame's own time is read for the debug view, a frame service: a frame with
    // no service at all (an engine without a window: tests, tools) reads no clock for it.
    const bool timed = !services_.empty();
    const Wall::time_point frameStart = timed ? Wall::now() : Wall::time_point{};
    FrameTimings spent;
    // A phase with nothing in it reads no clock: a reading costs tens of nanoseconds,
    // as much as the engine's own work in a frame of a quiet scene.
    auto anySystem = [this] {
        for (Scene* scene : {persistentScene_.get(), activeScene_.get()})
            if (scene && !scene->systems_.empty()) return true;
        return false;
    };
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDelta);
    const double capped = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.time += capped * t.timeScale;
    t.unscaledTime += realDelta;
    t.realtime = clock_->Now() - clockStart_;

    // A service made during a frame call joins the next frame.
    size_t counts[kFramePhaseCount];
    for (int p = 0; p < kFramePhaseCount; ++p) counts[p] = servicesByPhase_[p].size();

    for (const FramePhaseRow& row : kFramePhases) {
        const FramePhase phase = row.phase;
        const size_t services = counts[static_cast<int>(phase)];
        switch (phase) {
            case FramePhase::FixedStep:
                // Fixed steps cover the scaled time of the frame; none while the time
                // scale is 0.
                while (t.fixedTime + t.fixedDeltaTime <= t.time + kTimeSlack) {
                    t.fixedTime += t.fixedDeltaTime;
                    t.inFixedStep = true;
                    RunPass(kFixedUpdate);
                    if (anySystem()) {
                        const Wall::time_point physicsStart = Wall::now();
                        ForEachSystem([&](SceneSystem& s) { s.FixedStep(t.fixedDeltaTime); });
                        spent.physics += since(physicsStart);
                    }
                    RunServices(phase, services);
                    routines_.Resume(RoutinePhase::FixedStep, t.frameCount, t.time, clock_->Now());
                    t.inFixedStep = false;
                    RunStarts();
                }
                break;
            case FramePhase::Starts:
                RunServices(phase, services);
                RunStarts();
                break;
            case FramePhase::Update:
                RunServices(phase, services);
                RunPass(kUpdate);
                routines_.Resume(RoutinePhase::Update, t.frameCount, t.time, clock_->Now());
                scheduler_.RunDue(t.time);
                RunDelayedDestroys();
                break;
            case FramePhase::Navigation: {
                if (!anySystem() && services == 0) break;
                const Wall::time_point navigationStart = Wall::now();
                RunServices(phase, services);
                ForEachSystem([&](SceneSystem& s) { s.AfterUpdate(t.deltaTime); });
                spent.navigation = since(navigationStart);
                break;
            }
            case FramePhase::LateUpdate:
                RunServices(phase, services);
                RunPass(kLateUpdate);
                break;
            case FramePhase::Animation:
                RunServices(phase, services);
                if (anySystem()) ForEachSystem([&](SceneSystem& s) { s.LateStep(t.deltaTime); });
                break;
            case FramePhase::Render:
            case FramePhase::Audio: {
                if (services == 0) break;
                const Wall::time_point renderStart = Wall::now();
                RunServices(phase, services);
                spent.render += since(renderStart);
                break;
            }
            case FramePhase::EndOfFrame:
                RunServices(phase, services);
                routines_.Resume(RoutinePhase::EndOfFrame, t.frameCount, t.time, clock_->Now());
                FlushDestroys();
                AdvanceLoad();
                CompactPasses();
                break;
            default: RunServices(phase, services); break;
        }
    }
    if (timed)
        spent.logic =
            std::max(since(frameStart) - spent.physics - spent.navigation - spent.render, 0.0);
    timings_ = spent;
}

void Engine::RunStarts() {
    if (pendingStarts_.empty()) return;
    // Only the components waiting now: ones enabled during these Starts wait for
    // the next round (before Update, or at the start of the next frame).
    std::vector<Ref<Component>> batch;
    batch.swap(startBatch_);
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_ || c->destroyQueued_) continue;
        c->started_ = true;
        c->Start();
        const bool wants[kPassCount] = {c->wantsUpdate_, c->wantsFixedUpdate_, c->wantsLateUpdate_};
        for (int pass = 0; pass < kPassCount; ++pass) {
            if (!wants[pass]) continue;
            auto& list = ClassPassOf(pass, *c).list;
            c->passSlot_[pass] = static_cast<int>(list.size());
            list.push_back(c);
        }
    }
    batch.clear();
    startBatch_.swap(batch);  // its buffer serves the next round
}

Engine::ClassPass& Engine::ClassPassOf(int pass, const Component& c) {
    const size_t id = c.pool_ ? c.pool_->id() : 0;
    auto& index = classPassIndex_[pass];
    if (index.size() <= id) index.resize(id + 1, -1);
    if (index[id] < 0) {
        index[id] = static_cast<int>(classPasses_[pass].size());
        classPasses_[pass].emplace_back();
        if (c.pool_) classPasses_[pass].back().run = Component::RunnersOf(c.pool_->id())[pass];
    }
    return classPasses_[pass][static_cast<size_t>(index[id])];
}

void Engine::RunPass(Pass pass) {
    // Components start only between passes and leave only at the end of a frame, so
    // no list changes length while it is walked. Each class's components lie together
    // in its pool, so the walk reads memory forwards.
    auto& classes = classPasses_[pass];
    for (size_t k = 0; k < classes.size(); ++k) {
        Component* const* list = classes[k].list.data();
        const size_t count = classes[k].list.size();
        if (classes[k].run) {
            classes[k].run(list, count);
            continue;
        }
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
}

void Engine::CompactPasses() {
    // Holes are closed once they are half a list: the walk is paid for by the ends.
    for (int pass = 0; pass < kPassCount; ++pass) {
        for (ClassPass& entry : classPasses_[pass]) {
            auto& list = entry.list;
            if (entry.holes == 0 || 2 * entry.holes < list.size()) continue;
            std::erase(list, nullptr);
            for (size_t i = 0; i < list.size(); ++i) list[i]->passSlot_[pass] = static_cast<int>(i);
            entry.holes = 0;
        }
    }
}

void Engine::ForEachSystem(const std::function<void(SceneSystem&)>& f) {
    for (Scene* scene : {persistentScene_.get(), activeScene_.get()})
        if (scene)
            for (auto& system : scene->systems_) f(*system);
}

// ---------------------------------------------------------------- application

void Engine::SendApplicationPause(bool paused) {
    // The system may end a game in the background without a word: what the journal
    // holds goes into the save file first.
    if (paused && store_) store_->Checkpoint();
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
