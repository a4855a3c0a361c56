#pragma once

#include "platform/core/AsyncOperation.h"
#include "platform/core/Clock.h"
#include "platform/core/FramePhase.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

class Component;
class GameObject;

// A frame-level service of the engine (input polling, audio, rendering): one
// instance per engine, made on first use through Engine::Service<T>(). It states the
// phases it takes part in (FramePhase.h) and is called at each; services of one phase
// run in the order they were made, before the engine's own work of that phase. A
// service made during a frame joins at the next frame.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual PhaseSet phases() const { return 0; }
    virtual void RunPhase(FramePhase /*phase*/) {}
};

struct TimeState {
    double time = 0.0;          // game time since start (scaled)
    double unscaledTime = 0.0;  // frame time since start, unscaled
    double realtime = 0.0;      // real time since start, from the clock
    double fixedTime = 0.0;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Where the last frame's processor time went, in milliseconds of wall time (for the
// debug view): game logic (every component pass, routines and delayed calls),
// physics (the fixed-step systems), navigation (the systems after Update), and
// rendering (the frame services' drawing). Not game time: a frozen game still costs.
struct FrameTimings {
    double logic = 0.0;
    double physics = 0.0;
    double navigation = 0.0;
    double render = 0.0;
};

// A scene the game can load: built by a function that creates its objects.
struct SceneEntry {
    std::string name;
    int buildIndex;
    std::function<void()> build;
};

struct EngineOptions {
    std::unique_ptr<Clock> clock;           // default: the wall clock
    std::unique_ptr<KeyValueStore> store;   // default: an in-memory store
    std::uint64_t seed = 1;
};

// The engine: owns the loaded scenes, time, delayed calls, routines, the random
// generator, the save store and the frame loop, and keeps the lifecycle order.
// Exactly one engine is current at a time; the static facades (Time, Random,
// SceneManager, ...) read the current one.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame: reads the clock for its real length and runs every pass.
    void Tick();

    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    const FrameTimings& timings() const { return timings_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    std::mt19937_64& random() { return random_; }
    void Reseed(std::uint64_t seed) { random_.seed(seed); }
    KeyValueStore& store() { return *store_; }
    void ReplaceStore(std::unique_ptr<KeyValueStore> store);

    // The engine's service of that type, made on first use; found in constant time.
    template <typename T>
    T& Service();

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, std::function<void()> build);
    const std::vector<SceneEntry>& RegisteredScenes() const { return sceneEntries_; }
    const SceneEntry* FindScene(std::string_view name) const;  // letter case ignored
    const SceneEntry* FindScene(int buildIndex) const;
    // Builds and wakes the scene at once (start-up, tests). False if unknown.
    bool LoadSceneNow(const SceneEntry& entry);
    // The scene replaces the current one at the end of this frame (after rendering).
    AsyncOperation RequestLoad(const SceneEntry* entry, bool async, std::string_view asked);
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // The scene that objects made now belong to (a scene under construction, or the
    // active one).
    Scene& BuildTarget();

    // Object lifecycle, used by GameObject, Component and the facades.
    GameObject& CreateObject(std::string&& name);
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void QueueDestroy(GameObject& object, float seconds);
    void QueueDestroy(Component& component);
    void MoveToPersistent(GameObject& object);
    // Builds objects dormant until EndBuild wakes them, in creation order.
    void BeginBuild(Scene* target = nullptr);
    void EndBuild();

    // Application.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Every live component of the loaded scenes, for whole-game calls.
    template <typename F>
    void ForEachLiveComponent(F&& f);

private:
    struct Build {
        Scene* target;
        std::vector<Ref<GameObject>> objects;
    };
    struct PendingLoad {
        const SceneEntry* entry = nullptr;
        std::shared_ptr<AsyncState> state;
        bool async = false;
        std::unique_ptr<Scene> staging;
        std::vector<Ref<GameObject>> built;
        int stage = 0;  // 0 requested, 1 built, 2 systems prepared
    };
    struct DelayedDestroy {
        double due;
        unsigned long long order;
        Ref<GameObject> object;
        friend bool operator>(const DelayedDestroy& a, const DelayedDestroy& b) {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    enum Pass { kUpdate, kFixedUpdate, kLateUpdate, kPassCount };

    void RunStarts();
    void RunPass(Pass pass);
    void RunFrame(double realDelta);
    void RunServices(FramePhase phase, size_t count);
    void ActivateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void Propagate(GameObject& object, bool active);
    void RefreshHierarchyFlags(GameObject& object);
    void Wake(const std::vector<Ref<GameObject>>& objects);
    void RunDelayedDestroys();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    // Asks the memory for the first records ending the object reads (see
    // EngineDestruction.cpp); nothing changes.
    void WarmEnd(const GameObject& object);
    void DestroyComponentNow(Component& c);
    void Retire(Component& c);
    void UnloadScene(std::unique_ptr<Scene> scene);
    void AdvanceLoad();
    void ActivateLoaded();
    void ForEachSystem(const std::function<void(SceneSystem&)>& f);
    void CompactPasses();
    EngineModule& AddService(size_t slot, std::unique_ptr<EngineModule> service);

    static Engine* current_;
    Engine* previous_ = nullptr;

    std::unique_ptr<Clock> clock_;
    double clockStart_ = 0.0;
    double lastTick_ = 0.0;
    TimeState time_;
    FrameTimings timings_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::mt19937_64 random_;
    std::unique_ptr<KeyValueStore> store_;

    std::vector<SceneEntry> sceneEntries_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::vector<Build> builds_;
    // Object lists of ended builds, kept cleared for the next ones (an Instantiate
    // each frame then grows no list).
    std::vector<std::vector<Ref<GameObject>>> spareBuildLists_;

    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> startBatch_;  // spare buffers, kept between frames
    std::vector<Ref<GameObject>> destroyBatch_;
    std::vector<Ref<Component>> componentDestroyBatch_;
    // The pass lists run class by class, each class in the order it first started,
    // its components in the order they started. A component that ends leaves a hole
    // (found through its passSlot_), closed at the end of a frame once holes are half.
    struct ClassPass {
        std::vector<Component*> list;
        size_t holes = 0;
        PassRunner run = nullptr;  // the class's own walk; null: virtual calls
    };
    ClassPass& ClassPassOf(int pass, const Component& c);
    std::vector<ClassPass> classPasses_[kPassCount];
    std::vector<int> classPassIndex_[kPassCount];  // by the class's pool id; -1 for none yet
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;  // min-heap on (due, order)
    unsigned long long delayedOrder_ = 0;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<EngineModule>> services_;  // in the order they were made
    std::vector<EngineModule*> serviceSlots_;                // by detail::TypeSlot
    std::vector<EngineModule*> servicesByPhase_[kFramePhaseCount];  // each in order made
};

template <typename T>
T& Engine::Service() {
    const size_t slot = detail::TypeSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot])
        return static_cast<T&>(*serviceSlots_[slot]);
    return static_cast<T&>(AddService(slot, std::make_unique<T>()));
}

}  // namespace rf

#include "platform/core/GameObject.h"

namespace rf {
template <typename F>
void Engine::ForEachLiveComponent(F&& f) {
    for (Scene* scene : {persistentScene_.get(), activeScene_.get()}) {
        if (!scene) continue;
        for (GameObject* object : scene->Objects())
            for (const auto& c : object->components())
                if (c->isActiveAndEnabled()) f(*c);
    }
}
}  // namespace rf
