#pragma once

namespace rf {
class Engine;

// Registers every shipped scene of the game with its name and build index.
void RegisterGameScenes(Engine& engine);
// The scene the game starts in.
const char* StartSceneName();

}  // namespace rf
