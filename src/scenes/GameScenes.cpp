#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"

namespace rf {

void RegisterGameScenes(Engine& engine) {
    // Until the menus exist the game starts in an empty hall.
    engine.RegisterScene("Boot", 0, [] {});
}

const char* StartSceneName() { return "Boot"; }

}  // namespace rf
