#include "app/HeadlessRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"
#include "scenes/GameScenes.h"

#include <random>

namespace rf {

HeadlessResult RunHeadless(const Options& options, const ReportExtension& extend) {
    HeadlessResult result;
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();

    auto clock = std::make_unique<ManualClock>();
    ManualClock& manual = *clock;
    EngineOptions engineOptions;
    engineOptions.clock = std::move(clock);
    const std::filesystem::path saveDir =
        options.saveDir.empty() ? KeyValueStore::DefaultSaveDir() : options.saveDir;
    engineOptions.store =
        KeyValueStore::OpenFile(saveDir / std::string(KeyValueStore::kSaveFileName));
    engineOptions.seed = seed;
    Engine engine(std::move(engineOptions));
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

    const double frame = 1.0 / options.frameRate;
    const long long frames = static_cast<long long>(options.seconds * options.frameRate + 0.5);
    long long ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        manual.Advance(frame);
        engine.Tick();
    }

    result.summary = {
        {"scene", engine.activeScene().name()},
        {"seconds", static_cast<double>(ran) * frame},
        {"frames", ran},
        {"game_seconds", engine.time().time},
        {"seed", seed},
    };
    if (extend) extend(result.summary);
    return result;
}

}  // namespace rf
