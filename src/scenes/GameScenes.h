#pragma once

namespace rf {
class Engine;

// The build order of the game's scenes. The game opens at index 0; each start-up
// scene hands over to the next by index.
inline constexpr int kStartupSceneIndex = 0;
inline constexpr int kConsentSceneIndex = 1;
inline constexpr int kMenuSceneIndex = 2;
inline constexpr int kLevelSceneIndex = 3;
inline constexpr int kHighwaySceneIndex = 4;
inline constexpr int kLevelSelectionSceneIndex = 5;
inline constexpr int kCarShopSceneIndex = 6;

// Registers every shipped scene of the game with its name and build index.
void RegisterGameScenes(Engine& engine);
// The scene the game starts in: build index 0.
const char* StartSceneName();

}  // namespace rf
