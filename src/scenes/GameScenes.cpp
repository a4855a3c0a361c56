#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GamePlayScene.h"

namespace rf {

void RegisterGameScenes(Engine& engine) {
    // Until the menus exist the game starts in an empty hall; "MainMenu" will be
    // build index 1.
    engine.RegisterScene("Boot", 0, [] {});
    engine.RegisterScene("GamePlay", 2, [] { BuildGamePlayScene(); });
}

const char* StartSceneName() { return "Boot"; }

}  // namespace rf
