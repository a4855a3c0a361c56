// What the engine's own bookkeeping costs as a scene grows to 100,000 objects: the
// update pass, routines that wait, destroying and making objects one at a time,
// tearing a whole scene down, and handing out pooled copies. Each object of the
// scenes below keeps two delayed calls pending far ahead, as the game's spawners and
// dialogs do, so that the delayed-call queue is as large as the scene.
#include "FixedIterations.h"
#include "ManualEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

using namespace rf;

using bench::FixedIterations;

class Mover : public Behaviour {
public:
    float phase = 0.f;
    void Update() override { phase += Time::deltaTime(); }
    void Later() { phase = 0.f; }
};

// A unit that is not visited each frame: it only waits (a routine, delayed calls).
class Sleeper : public Behaviour {
public:
    int wakes = 0;
    void Later() { ++wakes; }
    Routine Wait(float seconds) {
        for (;;) {
            co_await WaitForSeconds{seconds};
            ++wakes;
        }
    }
};

// A SleeperWithRoutine's routine waits 1000 game seconds; a LongSleeper's as long as
// its delayed calls, longer than any object of these benchmarks lives.
enum class Kind { Mover, Sleeper, SleeperWithRoutine, LongSleeper };

void Fill(GameObject& o, Kind kind) {
    if (kind == Kind::Mover) {
        auto& m = o.AddComponent<Mover>();
        m.Invoke(&Mover::Later, 1e6f);
        m.Invoke(&Mover::Later, 2e6f);
        return;
    }
    auto& s = o.AddComponent<Sleeper>();
    s.Invoke(&Sleeper::Later, 1e6f);
    s.Invoke(&Sleeper::Later, 2e6f);
    if (kind == Kind::SleeperWithRoutine) s.StartCoroutine(s.Wait(1000.f));
    if (kind == Kind::LongSleeper) s.StartCoroutine(s.Wait(1e6f));
}

struct World {
    ManualClock* clock;
    std::unique_ptr<Engine> engine;
    World(int objects, Kind kind) {
        engine = bench::ManualEngine(clock);
        engine->RegisterScene("Bench", 0, [objects] {
            for (int i = 0; i < objects; ++i) GameObject::Create("Unit");
        });
        engine->LoadSceneNow(*engine->FindScene("Bench"));
        // Components come after the wake so that their routines can start at once.
        for (GameObject* o : engine->activeScene().Objects()) Fill(*o, kind);
        Step();  // every Start
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        engine->Tick();
    }
};

void PerObject(benchmark::State& state, int objects) {
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * objects,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame of a scene whose every object runs Update.
void BM_UpdatePass(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world(objects, Kind::Mover);
    for (auto _ : state) world.Step();
    PerObject(state, objects);
}
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("objects");

// One frame of a scene whose every object has a routine waiting 1000 game seconds.
void BM_WaitingRoutine(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world(objects, Kind::SleeperWithRoutine);
    for (auto _ : state) world.Step();
    PerObject(state, objects);
}
BENCHMARK(BM_WaitingRoutine)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("objects");

// Destroy one object (with its delayed calls and routine) and make one, then the
// frame that carries the destruction out. The frame itself is nearly free: nothing
// in the scene runs Update, and no wait comes due (at 100k objects an object lives
// about 1,700 game seconds, long enough for a 1000-second wait to end once: the
// cycle would then time a routine's wake as well, one a frame).
// One cycle of the benchmark below, a function of its own so that its instructions
// can be counted apart from the scene's set-up (bench/count-instructions ...
// DestroyAndCreateOnce).
[[gnu::noinline]] void DestroyAndCreateOnce(World& world, std::vector<Ref<GameObject>>& live,
                                            size_t& next) {
    Destroy(live[next].Get());
    GameObject& made = GameObject::Create("Unit");
    Fill(made, Kind::LongSleeper);
    live[next] = Ref<GameObject>(&made);
    next = (next + 1) % live.size();
    world.Step();
}

void BM_DestroyAndCreate(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world(objects, Kind::LongSleeper);
    std::vector<Ref<GameObject>> live;
    for (GameObject* o : world.engine->activeScene().Objects()) live.emplace_back(o);
    size_t next = 0;
    for (auto _ : state) DestroyAndCreateOnce(world, live, next);
    state.SetLabel("ns per cycle in the time column");
}
BENCHMARK(BM_DestroyAndCreate)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("objects")
    ->Apply(FixedIterations);

// The raw baseline of the row above: one read of memory last touched a scene's worth
// of work ago, whose address comes from the read before (as an object's end reads
// its component list, then the component, then the component's calls). The memory
// is as large as the scene of the same number of objects (about 1.5 KB an object:
// object, transform, component, two call records, routine record and frame, handle
// slots), one read per cache line in a shuffled ring.
void BM_ColdRead(benchmark::State& state) {
    struct alignas(64) Line {
        Line* next;
    };
    constexpr size_t kBytesPerObject = 1536;
    const size_t lines = static_cast<size_t>(state.range(0)) * kBytesPerObject / sizeof(Line);
    std::vector<Line> ring(lines);
    std::vector<size_t> order(lines);
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937_64(7));
    for (size_t i = 0; i < lines; ++i) ring[order[i]].next = &ring[order[(i + 1) % lines]];
    constexpr int kReadsPerIteration = 64;
    Line* at = &ring[order[0]];
    for (auto _ : state) {
        for (int i = 0; i < kReadsPerIteration; ++i) at = at->next;
        benchmark::DoNotOptimize(at);
    }
    state.counters["ns_per_read"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kReadsPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ColdRead)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("objects");

// Ending a whole scene: every object gets OnDisable and OnDestroy.
void BM_DestroyScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(objects, Kind::SleeperWithRoutine);
        state.ResumeTiming();
        world->engine.reset();
    }
    state.SetLabel("ms per scene in the time column");
}
BENCHMARK(BM_DestroyScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("objects")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Taking a copy from a pool and putting it back, in a scene of many objects.
void BM_PoolGetReturn(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world(objects, Kind::Sleeper);
    Prefab shot{"Shot", []() -> GameObject& {
                    auto& o = GameObject::Create("Shot");
                    o.AddComponent<Mover>();
                    return o;
                }};
    ObjectPool::Prewarm(shot, 64);
    std::vector<GameObject*> out;
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i) out.push_back(ObjectPool::Get(shot, glm::vec3(float(i), 0.f, 0.f)));
        for (GameObject* o : out) ObjectPool::Return(o);
        out.clear();
    }
    state.counters["ns_per_get_and_return"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 32,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolGetReturn)->Arg(1000)->Arg(100000)->ArgName("objects");

}  // namespace

BENCHMARK_MAIN();
