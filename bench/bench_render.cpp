// Cost of drawing one frame of a busy level on this machine's OpenGL (Mesa's
// software renderer under a virtual display): 50 enemy robots and droids with their
// effects, a city of buildings, props and traffic, the player, at 1280 x 720, in
// desktop OpenGL 3.3 and in OpenGL ES 3.0. Counters: draw calls, solids and
// particles of the frame. Needs a display (run under xvfb-run); skipped without one.
// With ROBOTFORMS_BENCH_SHOT=FILE.png the last frame is saved, to look at the scene.
//
// Beside each, in the same run and round by round, the floor: the same frame with
// every solid drawn by a minimal program (its flat colour, no lighting, no pattern,
// no fog), the same triangles covering the same pixels. The ratio of the two is what
// the look's shading costs. The busy level and the shipped level scene ("GamePlay" as
// it starts) are both measured at 1280 x 720, the 3D view at full scale; the shipped
// level also with the 3D view at lower render scales.
//
// And the mixer's cost: 32 playing sources mixed into one 10 ms buffer.
#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/view/Camera.h"
#include "platform/window/Window.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/models/Effects.h"
#include "scenes/models/Models.h"
#include "scenes/models/Palette.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace rf;

void BuildBusyLevel() {
    GameObject& ground = SceneKit::Solid("Ground", nullptr, PrimitiveShape::Plane, {0, 0, 0},
                                         {30, 1, 30}, {0.3f, 0.5f, 0.28f, 1.f});
    Material grass = ground.GetComponent<MeshRenderer>()->material();
    grass.pattern = TexturePattern::Noise;
    grass.patternColor = {0.24f, 0.42f, 0.22f, 1.f};
    grass.textureScale = {12.f, 12.f};
    ground.GetComponent<MeshRenderer>()->SetMaterial(grass);
    for (float x : {-6.f, 6.f}) {
        GameObject& road = SceneKit::Solid("Road", nullptr, PrimitiveShape::Cube, {x * 2, 0.02f, 0},
                                           {10, 0.04f, 300}, palette::kAsphalt);
        Material m = road.GetComponent<MeshRenderer>()->material();
        m.pattern = TexturePattern::Stripes;
        m.patternColor = {0.26f, 0.26f, 0.28f, 1.f};
        m.textureScale = {1.f, 30.f};
        road.GetComponent<MeshRenderer>()->SetMaterial(m);
    }
    int variant = 0;
    for (int row = -4; row <= 4; ++row)
        for (float side : {-1.f, 1.f}) {
            GameObject& lot = GameObject::Create("Block");
            lot.transform().SetPosition({side * (32.f + 6.f * (row % 2)), 0, row * 26.f});
            BuildBuildingModel(&lot.transform(), 16.f, 18.f + 9.f * ((row + 5) % 3), 16.f,
                               variant++);
        }
    for (int i = 0; i < 50; ++i) {
        GameObject& enemy = GameObject::Create("Enemy");
        enemy.transform().SetPosition({-20.f + (i % 10) * 4.5f, i % 7 == 0 ? 4.f : 0.f,
                                       10.f + (i / 10) * 9.f});
        enemy.transform().SetRotation(SceneKit::Yaw(180.f + i * 17.f));
        if (i % 7 == 0)
            BuildDroidModel(&enemy.transform());
        else
            BuildEnemyRobotModel(&enemy.transform(), i % 3);
        if (i % 3 == 0) BuildEffect(&enemy.transform(), "Fire", EffectKind::Fire);
        if (i % 5 == 0) BuildEffect(&enemy.transform(), "Smoke", EffectKind::Smoke);
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& car = GameObject::Create("Traffic");
        car.transform().SetPosition({i % 2 ? 13.f : -13.f, 0, -20.f + i * 12.f});
        BuildTrafficCarModel(&car.transform(), i);
        GameObject& prop = GameObject::Create("Prop");
        prop.transform().SetPosition({i % 2 ? 19.f : -19.f, 0, -24.f + i * 12.f});
        BuildPropModel(&prop.transform(), i % 5);
    }
    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition({0, 0, 2});
    BuildRobotModel(&player.transform(), 0);
    GameObject& blast = BuildEffect(nullptr, "Blast", EffectKind::Blast);
    blast.transform().SetPosition({4, 1, 16});
    blast.GetComponent<ParticleSystem>()->loop = true;
    blast.GetComponent<ParticleSystem>()->rateOverTime = 60.f;
    GameObject& eye = GameObject::Create("Camera");
    eye.AddComponent<Camera>();
    eye.transform().SetPosition({0, 5.5f, -7.f});
    eye.transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.3f, 1)),
                                                  glm::vec3(0, 1, 0)));
}

// Frames of the loaded scene, ours and the floor in turn; times are the engine's
// render time of each frame (drawing and showing it).
void RenderRounds(benchmark::State& state, Engine& engine, ManualClock& manual, Window& window,
                  float scale = 1.f) {
    GlRenderer& renderer = window.renderer();
    renderer.renderScale = scale;
    for (int i = 0; i < 90; ++i) {  // the effects fill up
        manual.Advance(1.0 / 60.0);
        engine.Tick();
    }
    double logic = 0.0, ours = 0.0, floor = 0.0;
    for (auto _ : state) {
        for (const bool flat : {false, true}) {
            renderer.floorShading = flat;
            manual.Advance(1.0 / 60.0);
            engine.Tick();
            (flat ? floor : ours) += engine.timings().render;
            if (!flat) logic += engine.timings().logic;
        }
    }
    // One more frame with our shading, so that the picture left (a screenshot) and the
    // counters are ours, not the floor's.
    renderer.floorShading = false;
    manual.Advance(1.0 / 60.0);
    engine.Tick();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["logic_ms"] = logic / frames;
    state.counters["render_ms"] = ours / frames;
    state.counters["floor_ms"] = floor / frames;
    state.counters["to_floor"] = floor > 0.0 ? ours / floor : 0.0;
    const RenderStats& stats = window.lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["solids"] = static_cast<double>(stats.meshes);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = static_cast<double>(stats.particles);
}

std::unique_ptr<Window> OpenWindow(benchmark::State& state, Engine& engine, bool gles) {
    std::string error;
    WindowSettings settings;
    settings.vsync = false;
    settings.gles = gles;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    window->Attach(engine);
    return window;
}

void BM_RenderBusyLevel(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    const bool gles = state.range(0) != 0;
    auto clock = std::make_unique<ManualClock>();
    ManualClock& manual = *clock;
    EngineOptions options;
    options.clock = std::move(clock);
    Engine engine(std::move(options));
    std::unique_ptr<Window> window = OpenWindow(state, engine, gles);
    if (!window) return;
    engine.RegisterScene("BusyLevel", 0, BuildBusyLevel);
    engine.LoadSceneNow(*engine.FindScene("BusyLevel"));
    RenderRounds(state, engine, manual, *window);
    state.SetLabel(gles ? "OpenGL ES 3.0" : "OpenGL 3.3");
    if (const char* shot = std::getenv("ROBOTFORMS_BENCH_SHOT"))
        window->SaveScreenshot(std::string(shot) + (gles ? "-gles.png" : ".png"));
}
BENCHMARK(BM_RenderBusyLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderShippedLevel(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    auto clock = std::make_unique<ManualClock>();
    ManualClock& manual = *clock;
    EngineOptions options;
    options.clock = std::move(clock);
    Engine engine(std::move(options));
    std::unique_ptr<Window> window = OpenWindow(state, engine, false);
    if (!window) return;
    RegisterGameScenes(engine);
    engine.LoadSceneNow(*engine.FindScene("GamePlay"));
    const float scale = static_cast<float>(state.range(0)) / 100.f;
    RenderRounds(state, engine, manual, *window, scale);
    state.counters["render_scale"] = scale;
    state.SetLabel("OpenGL 3.3");
    if (const char* shot = std::getenv("ROBOTFORMS_BENCH_SHOT"))
        window->SaveScreenshot(std::string(shot) + "-level.png");
}
// At full scale, and with the 3D view at three quarters and half the window's size.
BENCHMARK(BM_RenderShippedLevel)
    ->ArgNames({"scale_percent"})
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MixSources(benchmark::State& state) {
    Mixer mixer;
    const char* clips[] = {"EngineLoop", "RotorLoop", "LevelMusic", "Explosion"};
    for (int i = 0; i < state.range(0); ++i) {
        Voice v;
        v.samples = SynthesizeClip(clips[i % 4]);
        v.loop = true;
        v.pitch = 0.8f + 0.03f * static_cast<float>(i);
        v.pan = -1.f + 2.f * static_cast<float>(i) / static_cast<float>(state.range(0));
        v.gain = 0.1f;
        mixer.Add(v);
    }
    constexpr int kFrames = Mixer::kSampleRate / 100;  // 10 ms
    std::vector<float> buffer(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(buffer.data(), kFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["sources"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MixSources)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
