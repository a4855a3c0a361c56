// Cost of one level frame (logic, physics, navigation; nothing drawn) with the player
// in each of its forms under scripted input: joystick held forward and a little to
// the right, guns firing, and the form's climb held where it has one. Twenty enemy
// robots around the player are engaged with it (they chase it and shoot), and the
// player cannot die, so every form is measured moving and fighting, never frozen.
#include "FixedIterations.h"
#include "ManualEngine.h"
#include "enemies/EnemyRobotShooter.h"
#include "forms/DragonFlyController.h"
#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/packages/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Prefab.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace rf;

using bench::FixedIterations;

enum class Form { Robot, Car, Tank, Helicopter, Jet, Bus, DragonWalking, DragonFlying, Tree };

struct Level {
    ManualClock* clock;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();

    explicit Level(Form form) {
        engine = bench::ManualEngine(clock);
        const int vehicle = form == Form::Tank ? 1 : form == Form::Helicopter ? 2 : form == Form::Jet ? 3 : 0;
        engine->store().SetInt("VehicleIndex", vehicle);
        RegisterGameScenes(*engine);
        engine->LoadSceneNow(*engine->FindScene("GamePlay"));
        Input::AddSource(input);
        Step(30);
        GameManager& manager = *GameManager::instance;
        manager.playerHealth = 1e9f;
        const glm::vec3 at = manager.RobotPlayer->transform().position();
        std::vector<GameObject*> enemies;
        for (int i = 0; i < 20; ++i) {
            const float angle = 0.314f * static_cast<float>(i);
            enemies.push_back(Instantiate(manager.enemies.front(),
                                          at + glm::vec3(std::cos(angle), 0, std::sin(angle)) * 25.f,
                                          glm::quat(1, 0, 0, 0)));
        }
        switch (form) {
            case Form::Car: case Form::Tank: case Form::Helicopter: case Form::Jet: manager.Transformation(0); break;
            case Form::Bus: manager.Transformation(6); break;
            case Form::DragonWalking: case Form::DragonFlying: manager.Transformation(2); break;
            case Form::Tree: manager.Transformation(4); break;
            case Form::Robot: break;
        }
        Step(200);
        // Engaged as the game engages them: the form entered their detection spheres.
        if (GameObject* player = manager.activePlayer.Get())
            if (Collider* body = player->GetComponentInChildren<Collider>())
                for (GameObject* enemy : enemies)
                    if (auto* shooter = enemy ? enemy->GetComponent<EnemyRobotShooter>() : nullptr)
                        shooter->OnTriggerEnter(*body);
        // The enemies come within range and the fight is on before anything is measured.
        Step(180);
        if (form == Form::DragonFlying) manager.dragonplayer->GetComponent<DragonFlyController>()->FlyingDragon();
        input->SetAxis("Vertical", 1.f);
        input->SetAxis("Horizontal", 0.3f);
        input->Press("FireMachineGuns");
        CrossPlatformInput::SetAxis("Up/Down", form == Form::Jet || form == Form::Helicopter ? 1.f : 0.f);
        Step(30);
    }
    ~Level() { Input::RemoveSource(input); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0 / 60.0);
            engine->Tick();
        }
    }
};

// The measured frame, never inlined, so that bench/count-instructions can count it
// alone (its FUNCTION argument: MeasuredFrame).
[[gnu::noinline]] void MeasuredFrame(Level& level) { level.Step(); }

void BM_LevelFrame(benchmark::State& state) {
    Level level(static_cast<Form>(state.range(0)));
    GameObject* player = GameManager::instance->activePlayer.Get();
    const glm::vec3 start = player->transform().position();
    const glm::quat facing = player->transform().rotation();
    float moved = 0.f;
    int frame = 0;
    for (auto _ : state) {
        MeasuredFrame(level);
        // Every 5 s the form is put back where it began (it would leave the city), and
        // the countdown is kept from ending the level.
        if (++frame % 300 == 0) {
            state.PauseTiming();
            moved = std::max(moved, glm::length(player->transform().position() - start));
            player->transform().SetPositionAndRotation(start + glm::vec3(0, 0.5f, 0), facing);
            if (TimerUI::instance) TimerUI::instance->myTime = 120.f;
            GameManager::instance->playerHealth = 1e9f;
            state.ResumeTiming();
        }
    }
    state.counters["moved_m_per_5s"] = moved;
    state.counters["timescale"] = Time::timeScale();
    state.counters["alive"] = GameManager::instance ? GameManager::instance->num : 0;
    state.counters["objects"] = static_cast<double>(level.engine->activeScene().Objects().size());
}
BENCHMARK(BM_LevelFrame)->Apply(FixedIterations)
    ->DenseRange(0, 8)
    ->ArgNames({"form"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
