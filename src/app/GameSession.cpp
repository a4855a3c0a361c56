#include "app/GameSession.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/GameScenes.h"

#include <random>

namespace rf {

RunResult RunGameSession(const Options& options, std::unique_ptr<Clock> clock,
                         const SessionHooks& hooks, const ReportExtension& extend) {
    RunResult result;
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();

    EngineOptions engineOptions;
    engineOptions.clock = std::move(clock);
    const std::filesystem::path saveDir =
        options.saveDir.empty() ? KeyValueStore::DefaultSaveDir() : options.saveDir;
    engineOptions.store =
        KeyValueStore::OpenFile(saveDir / std::string(KeyValueStore::kSaveFileName));
    engineOptions.seed = seed;
    Engine engine(std::move(engineOptions));
    if (hooks.attach) hooks.attach(engine);
    if (options.offline) Device::SetInternetReachability(NetworkReachability::NotReachable);
    RegisterGameScenes(engine);

    const std::string wanted = options.scene.empty() ? StartSceneName() : options.scene;
    const SceneEntry* entry = engine.FindScene(wanted);
    if (!entry) {
        Log::Error("scene \"{}\" is not in the build", wanted);
        result.summary = {{"error", "unknown scene"}, {"scene", wanted}};
        result.exitCode = 2;
        return result;
    }
    engine.LoadSceneNow(*entry);

    const FramesRun run = hooks.play ? hooks.play(engine) : FramesRun{};
    result.summary = {
        {"scene", engine.activeScene().name()}, {"seconds", run.seconds}, {"frames", run.frames},
        {"game_seconds", engine.time().time},   {"seed", seed},
    };
    if (extend) extend(result.summary);
    return result;
}

}  // namespace rf
