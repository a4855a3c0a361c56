// How much faster than real time a headless level plays with the autopilot at the
// controls: the shipped "GamePlay" scene (classic level 1 on a fresh save), loaded
// and its navmesh built before the clock starts, then its first 40 s: the objective
// closed by the autopilot's press, the enemies spawned by the game, hunted over the
// navmesh and fought (the level is won at about 40 s), in 1/60 s frames as the
// headless runner plays them (logic, physics, navigation, animation, the autopilot;
// the null renderer and sound). One iteration is one second of game time;
// "x_real_time" is game seconds per second of this thread's processor time (the goal
// is at least 500).
#include "ManualEngine.h"
#include "autopilot/Autopilot.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelReport.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

using namespace rf;

constexpr double kFrame = 1.0 / 60.0;

// Processor time of this thread: one core's work, whatever else the machine runs.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct AutoplayedLevel {
    ManualClock* clock = nullptr;
    std::unique_ptr<Engine> engine;

    AutoplayedLevel() {
        engine = bench::ManualEngine(clock, 5);
        AutopilotSettings settings;
        settings.seed = 5;
        Input::AddSource(std::make_shared<Autopilot>(settings));
        RegisterGameScenes(*engine);
        engine->LoadSceneNow(*engine->FindScene("GamePlay"));
        // The navmesh is built over the load's first frames.
        for (int i = 0; i < 10; ++i) {
            clock->Advance(kFrame);
            engine->Tick();
        }
    }
    void Second() {
        for (int i = 0; i < 60; ++i) {
            clock->Advance(kFrame);
            engine->Tick();
        }
    }
};

void BM_AutoplayedLevelSecond(benchmark::State& state) {
    AutoplayedLevel level;
    double cpu = 0.0;
    long long seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        level.Second();
        cpu += ThreadSeconds() - start;
        ++seconds;
    }
    state.counters["x_real_time"] = cpu > 0.0 ? static_cast<double>(seconds) / cpu : 0.0;
    state.counters["points"] = LevelReport().value("points", 0);
}
BENCHMARK(BM_AutoplayedLevelSecond)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
