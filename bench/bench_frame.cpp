// Cost of one frame of the engine loop: objects carrying an update component, each
// with delayed calls pending far in the future (as the game's spawners and dialogs
// keep them), and routines waiting for game seconds.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rf;

class Mover : public Behaviour {
public:
    float phase = 0.f;
    void Update() override { phase += Time::deltaTime(); }
    void Later() { phase = 0.f; }
    Routine Wait() {
        for (;;) co_await WaitForSeconds{1000.f};
    }
};

struct World {
    ManualClock* clock;
    std::unique_ptr<Engine> engine;
    explicit World(int objects, bool withRoutines) {
        Log::SetMinimumLevel(LogLevel::Error);
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        EngineOptions options;
        options.clock = std::move(c);
        engine = std::make_unique<Engine>(std::move(options));
        engine->RegisterScene("Bench", 0, [objects] {
            for (int i = 0; i < objects; ++i) GameObject::Create("Mover").AddComponent<Mover>();
        });
        engine->LoadSceneNow(*engine->FindScene("Bench"));
        for (GameObject* o : engine->activeScene().Objects()) {
            auto* m = o->GetComponent<Mover>();
            m->Invoke(&Mover::Later, 1e6f);
            m->Invoke(&Mover::Later, 2e6f);
            if (withRoutines) m->StartCoroutine(m->Wait());
        }
        Step();  // starts
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        engine->Tick();
    }
};

void BM_Frame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    World world(objects, state.range(1) != 0);
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * objects);  // update dispatches
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(state.iterations() * objects),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"objects", "routines"});

}  // namespace

BENCHMARK_MAIN();
