/*
 * Builds an engine for one run, plays it and sums it up as JSON. RunGameSession gathers the engine
 * options, lets the caller's hooks and input join, registers and loads the scene, and leaves the
 * frame loop to hooks.play. The order matters: the scenes must be registered before one can be
 * looked up, and the summary reads the engine after play has ended. GameSceneNames uses a
 * throwaway engine just to read the list of scenes.
 */
#include "app/GameSession.h"

#include "app/RunInput.h"
#include "app/StopSignal.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace rf {

namespace {

// Times in the summary are to the millisecond: more digits would only be noise.
double Milliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

std::vector<std::string> GameSceneNames() {
    Engine engine;
    RegisterGameScenes(engine);
    std::vector<SceneEntry> entries = engine.RegisteredScenes();
    // The sort is stable, so scenes that share a build index keep the order in which the engine
    // listed them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SceneEntry& a, const SceneEntry& b) { return a.buildIndex < b.buildIndex; });
    std::vector<std::string> names;
    for (const SceneEntry& entry : entries) names.push_back(entry.name);
    return names;
}

RunResult RunGameSession(const Options& options, std::unique_ptr<Clock> clock,
                         const SessionHooks& hooks, const SessionReport& report) {
    RunResult result;
    // A drawn seed also ends up in the summary, so a run started without --seed can be repeated
    // with it.
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();

    EngineOptions engineOptions;
    engineOptions.clock = std::move(clock);
    const std::filesystem::path saveDir =
        options.saveDir.empty() ? KeyValueStore::DefaultSaveDir() : options.saveDir;
    engineOptions.store =
        KeyValueStore::OpenFile(saveDir / std::string(KeyValueStore::kSaveFileName));
    MarkSaveOpened();
    engineOptions.seed = seed;
    Engine engine(std::move(engineOptions));
    // Each layout's navmesh is built once and kept beside the save.
    NavMeshCache::Current().SetFolder(saveDir / "navmesh");
    if (hooks.attach) hooks.attach(engine);
    if (report.input) report.input->Attach(engine, seed, options.scene, hooks.windowed);
    if (options.offline) Device::SetInternetReachability(NetworkReachability::NotReachable);
    RegisterGameScenes(engine);

    const std::string wanted = options.scene.empty() ? StartSceneName() : options.scene;
    const SceneEntry* entry = engine.FindScene(wanted);
    if (!entry) {
        std::string names;
        for (const SceneEntry& scene : engine.RegisteredScenes())
            names += (names.empty() ? "" : ", ") + scene.name;
        Log::Error("scene \"{}\" is not in the build; the scenes are {}", wanted, names);
        result.summary = {{"error", "unknown scene"}, {"scene", wanted}};
        result.exitCode = kExitUsage;
        return result;
    }
    engine.LoadSceneNow(*entry);

    // Without a play hook the session still loads the scene and reports 0 frames and 0 seconds.
    const FramesRun run = hooks.play ? hooks.play(engine) : FramesRun{};
    if (report.input) report.input->Finish();
    // "seconds" is what the runner counted and "game_seconds" is the engine's own time, so the two
    // may differ.
    result.summary = {
        {"scene", engine.activeScene().name()},
        {"seconds", Milliseconds(run.seconds)},
        {"frames", run.frames},
        {"game_seconds", Milliseconds(engine.time().time)},
        {"seed", seed},
    };
    // Comes last, so an extension sees the basic keys and can add to them or replace them.
    if (report.extend) report.extend(result.summary);
    return result;
}

}  // namespace rf
