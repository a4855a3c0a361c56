// Towers of ten 1 m boxes in rows of 20, 1.2 m apart, on a 200 x 2 x 200 ground, stepped
// at 1/60 s: once through our layer (objects, colliders, bodies, contact calls) and
// once on raw Bullet with the same settings, so that the layer's own cost is a ratio
// of two rows of one run. Phase 0 times the first 3 s of the scene (180 steps), in
// which the towers settle and go to sleep; phase 1 times 180 steps after that, with
// every tower asleep. The counter is the mean cost of one step. The timed steps of
// both go through MeasuredSteps, never inlined, so that bench/count-instructions can
// count them alone (ITERATIONS=1 bench/count-instructions build/rel/bench_stacking
// BM_Stacking MeasuredSteps).
#include "FixedIterations.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace rf;

constexpr double kStep = 1.0 / 60.0;
constexpr int kSteps = 180;
constexpr int kTowerHeight = 10;
constexpr int kRow = 20;
constexpr float kSpacing = 1.2f;

glm::vec3 BoxPosition(int index) {
    const int tower = index / kTowerHeight;
    const int level = index % kTowerHeight;
    return {(tower % kRow) * kSpacing, 0.5f + level, (tower / kRow) * kSpacing};
}

using bench::FixedIterations;

[[gnu::noinline]] void MeasuredSteps(const std::function<void()>& steps) { steps(); }

void PerStep(benchmark::State& state, int asleep, int boxes) {
    state.SetLabel(state.range(1) == 0 ? "settling" : "asleep");
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSteps * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["asleep_at_3s"] = static_cast<double>(asleep) / boxes;
}

void BM_StackingLayer(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    Log::SetMinimumLevel(LogLevel::Error);
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto clock = std::make_unique<ManualClock>();
        ManualClock* c = clock.get();
        EngineOptions options;
        options.clock = std::move(clock);
        auto engine = std::make_unique<Engine>(std::move(options));
        engine->time().fixedDeltaTime = static_cast<float>(kStep);
        std::vector<Rigidbody*> bodies;
        engine->RegisterScene("Stack", 0, [&] {
            GameObject& ground = GameObject::Create("Ground");
            ground.transform().SetPosition({0.f, -1.f, 0.f});
            ground.AddComponent<BoxCollider>().SetSize({200.f, 2.f, 200.f});
            for (int i = 0; i < boxes; ++i) {
                GameObject& box = GameObject::Create("Box");
                box.transform().SetPosition(BoxPosition(i));
                box.AddComponent<BoxCollider>();
                bodies.push_back(&box.AddComponent<Rigidbody>());
            }
        });
        engine->LoadSceneNow(*engine->FindScene("Stack"));
        if (state.range(1) == 1)
            for (int s = 0; s < kSteps; ++s) {
                c->Advance(kStep);
                engine->Tick();
            }
        state.ResumeTiming();
        MeasuredSteps([&] {
            for (int s = 0; s < kSteps; ++s) {
                c->Advance(kStep);
                engine->Tick();
            }
        });
        state.PauseTiming();
        asleep = 0;
        for (Rigidbody* b : bodies) asleep += b->IsSleeping() ? 1 : 0;
        engine.reset();
        state.ResumeTiming();
    }
    PerStep(state, asleep, boxes);
}
BENCHMARK(BM_StackingLayer)
    ->ArgsProduct({{200, 400}, {0, 1}})
    ->ArgNames({"boxes", "phase"})
    ->Apply(FixedIterations)
    ->Unit(benchmark::kMillisecond);

// The same world made directly, with the defaults our layer states.
void BM_StackingRawBullet(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    const PhysicsSettings settings;
    int asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.getSolverInfo().m_numIterations = settings.solverIterations;
        world.getSolverInfo().m_solverMode |= SOLVER_RANDMIZE_ORDER;
        world.setForceUpdateAllAabbs(false);
        // The layer's broadphase and dispatch settings too (PhysicsWorld.cpp): bounds
        // stretched ahead of moving bodies, the standing tree not re-balanced each
        // step, no swept bounds. Without them raw Bullet rebuilds its tree far more
        // often and is no fair baseline.
        broadphase.m_prediction = 1.f;
        broadphase.m_fupdates = 0;
        world.getDispatchInfo().m_useContinuous = false;
        gDeactivationTime = settings.sleepSeconds;
        btBoxShape groundShape(btVector3(100.f, 1.f, 100.f));
        btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
        // As our layer makes them: the ground a static collision object asleep, the
        // boxes without the gyroscopic term.
        btCollisionObject ground;
        ground.setCollisionShape(&groundShape);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground.setActivationState(ISLAND_SLEEPING);
        ground.setFriction(settings.friction);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.f, -1.f, 0.f)));
        world.addCollisionObject(&ground);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.f, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < boxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &boxShape, inertia);
            info.m_friction = settings.friction;
            info.m_linearSleepingThreshold = settings.sleepLinearSpeed;
            info.m_angularSleepingThreshold = settings.sleepAngularSpeed;
            auto body = std::make_unique<btRigidBody>(info);
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            const glm::vec3 p = BoxPosition(i);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        auto step = [&] {
            for (int s = 0; s < kSteps; ++s)
                world.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep));
        };
        if (state.range(1) == 1) step();
        state.ResumeTiming();
        MeasuredSteps(step);
        state.PauseTiming();
        asleep = 0;
        for (auto& b : bodies) asleep += b->isActive() ? 0 : 1;
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
        state.ResumeTiming();
    }
    PerStep(state, asleep, boxes);
}
BENCHMARK(BM_StackingRawBullet)
    ->ArgsProduct({{200, 400}, {0, 1}})
    ->ArgNames({"boxes", "phase"})
    ->Apply(FixedIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
