#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GamePlayScene.h"

namespace rf {

void RegisterGameScenes(Engine& engine) {
    // The start-up hall hands over to the menu once the menus exist ("MainMenu" will
    // be build index 1); until then the game starts in the level.
    engine.RegisterScene("Boot", 0, [] {});
    engine.RegisterScene("GamePlay", 2, [] { BuildGamePlayScene(); });
}

const char* StartSceneName() { return "GamePlay"; }

}  // namespace rf
