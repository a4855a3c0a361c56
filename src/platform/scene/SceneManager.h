#pragma once

#include "platform/core/AsyncOperation.h"

#include <string>
#include <string_view>

namespace rf {

class Scene;

// Loads the game's scenes by name (letter case ignored) or build index. A name or
// index that matches no scene is logged and the current scene stays.
class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static AsyncOperation LoadSceneAsync(std::string_view name);
    static AsyncOperation LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
};

}  // namespace rf
