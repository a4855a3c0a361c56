// A level of N static props (a box collider and a mesh each, never moved) and 100
// moving objects (a kinematic body and a mesh, moved by game code every step). The
// physics step's sync and the renderer's gathering are timed apart, for N = 0 (the
// baseline: only the 100), 1,000, 10,000 and 100,000: what they cost should follow
// the 100 that moved, not the N that stood still.
#include "FixedIterations.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneBatches.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace rf;

constexpr int kMoving = 100;

using bench::FixedIterations;

struct Props {
    std::unique_ptr<Engine> engine;
    std::vector<Transform*> movers;
    float clock = 0.f;

    explicit Props(int statics) {
        Log::SetMinimumLevel(LogLevel::Error);
        EngineOptions options;
        options.clock = std::make_unique<ManualClock>();
        engine = std::make_unique<Engine>(std::move(options));
        engine->RegisterScene("Props", 0, [&] {
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(statics))));
            for (int i = 0; i < statics; ++i) {
                GameObject& prop = GameObject::Create("Prop");
                prop.transform().SetPosition({(i % side) * 3.f, 0.5f, (i / side) * 3.f});
                prop.AddComponent<BoxCollider>();
                prop.AddComponent<MeshRenderer>();
            }
            for (int i = 0; i < kMoving; ++i) {
                GameObject& mover = GameObject::Create("Mover");
                mover.transform().SetPosition({i * 3.f, 10.f, -20.f});
                mover.AddComponent<BoxCollider>();
                mover.AddComponent<Rigidbody>().SetIsKinematic(true);
                mover.AddComponent<MeshRenderer>();
                movers.push_back(&mover.transform());
            }
        });
        engine->LoadSceneNow(*engine->FindScene("Props"));
        for (int i = 0; i < 3; ++i) Move(), Physics().FixedStep(0.02f);
        (void)SceneBatches::Collect({0, 10, -40});
    }
    PhysicsWorld& Physics() { return engine->activeScene().System<PhysicsWorld>(); }
    void Move() {
        clock += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->SetPosition({static_cast<float>(i) * 3.f, 10.f + std::sin(clock), -20.f});
    }
};

void BM_PropsPhysicsStep(benchmark::State& state) {
    Props level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        level.Move();
        state.ResumeTiming();
        level.Physics().FixedStep(0.02f);
    }
}
BENCHMARK(BM_PropsPhysicsStep)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("static")
    ->Unit(benchmark::kMicrosecond);

// The measured part of a gathering frame, apart from the level's set-up (which
// gathers once too), so that bench/count-instructions can count it alone.
[[gnu::noinline]] void MeasuredGather(SceneBatches& frame) { frame.CollectInto({0, 10, -40}); }

void BM_PropsGather(benchmark::State& state) {
    Props level(static_cast<int>(state.range(0)));
    size_t meshes = 0;
    SceneBatches frame;  // as the renderer keeps it from frame to frame
    for (auto _ : state) {
        state.PauseTiming();
        level.Move();
        state.ResumeTiming();
        MeasuredGather(frame);
        meshes = frame.MeshCount();
    }
    state.counters["meshes"] = static_cast<double>(meshes);
}
BENCHMARK(BM_PropsGather)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("static")
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterations);

}  // namespace

BENCHMARK_MAIN();
