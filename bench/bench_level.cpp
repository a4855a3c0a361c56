// Cost of one frame of the shipped "GamePlay" scene with N enemy robots engaged with
// the player: they chase it on the navmesh and shoot in bursts from all sides. Each
// iteration is one 0.02 s frame (one fixed step): the game's logic, the physics step
// with the bullets' contacts, the crowd, animation; the renderer and audio are the
// null ones. The robots start on a ring 25 to 45 m from the player and are measured
// after 3 s, when the first have come within range; the player cannot die
// and the countdown does not run out.
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Prefab.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Clock.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

// Every allocation of the program is counted, so that a frame's allocations can be
// read off as a counter.
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace rf;

constexpr float kFrame = 0.02f;

struct Level {
    ManualClock* clock = nullptr;
    std::unique_ptr<Engine> engine;
    int engaged = 0;

    explicit Level(int enemies) {
        Log::SetMinimumLevel(LogLevel::Error);
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        EngineOptions options;
        options.clock = std::move(c);
        options.store = KeyValueStore::OpenInMemory();
        options.seed = 7;
        engine = std::make_unique<Engine>(std::move(options));
        RegisterGameScenes(*engine);
        engine->LoadSceneNow(*engine->FindScene("GamePlay"));
        Step();

        GameManager& manager = *GameManager::instance;
        manager.playerHealth = 1e9f;
        TimerUI::instance->myTime = 1e9f;  // no time-up freezes the level
        GameObject& player = *manager.RobotPlayer;
        player.transform().SetPosition({0, 0, 0});
        player.AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& capsule = player.AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 1.3f, 0});
        capsule.SetHeight(2.6f);
        capsule.SetRadius(0.6f);

        for (int i = 0; i < enemies; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies);
            const float radius = 25.f + 20.f * static_cast<float>(i % 5) / 4.f;
            const Prefab& kind = manager.enemies[static_cast<size_t>(i) % manager.enemies.size()];
            GameObject* enemy = Instantiate(kind, {radius * std::cos(angle), 0.f, radius * std::sin(angle)},
                                            glm::quat(1, 0, 0, 0));
            // Engaged the way the game engages them: the player entered the detection
            // sphere, which then switches itself off.
            enemy->GetComponent<EnemyRobotShooter>()->OnTriggerEnter(capsule);
            ++engaged;
        }
        for (int i = 0; i < static_cast<int>(3.f / kFrame); ++i) Step();
    }
    void Step() {
        clock->Advance(kFrame);
        engine->Tick();
    }
};

void BM_LevelFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Level level(enemies);
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) level.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["enemies"] = enemies;
    if (enemies > 0)
        state.counters["us_per_enemy"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * enemies,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["alive"] = GameManager::instance ? GameManager::instance->num : 0;
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
