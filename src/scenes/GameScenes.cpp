/*
 * Gives the engine a builder for each scene under a name and a build index, and names the scene to
 * open first. The lambdas only wrap the builders, so registering constructs no scene.
 */
#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GameHooks.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuScenes.h"

namespace rf {

void RegisterGameScenes(Engine& engine) {
    InstallGameHooks();
    engine.RegisterScene("Startup", kStartupSceneIndex, [] { BuildStartupScene(); });
    engine.RegisterScene("Consent", kConsentSceneIndex, [] { BuildConsentScene(); });
    engine.RegisterScene("MainMenu", kMenuSceneIndex, [] { BuildMainMenuScene(); });
    // Also reached as "Gameplay": names match without regard to letter case.
    engine.RegisterScene("GamePlay", kLevelSceneIndex, [] { BuildGamePlayScene(); });
    engine.RegisterScene("HighwaySunny", kHighwaySceneIndex, [] { BuildHighwayScene(); });
    engine.RegisterScene("LevelSelection", kLevelSelectionSceneIndex, [] { BuildLevelSelectionScene(); });
    engine.RegisterScene("CarShop", kCarShopSceneIndex, [] { BuildCarShopScene(); });
}

// Has to match the name registered with kStartupSceneIndex above.
const char* StartSceneName() { return "Startup"; }

}  // namespace rf
