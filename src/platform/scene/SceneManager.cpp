/*
 * Forwards scene requests to the current engine: the name or index is looked up first, then passed
 * to RequestLoad with a flag that is false for the plain calls and true for the async ones.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Engine.h"

#include <fmt/format.h>

#include <string>

namespace rf {

void SceneManager::LoadScene(std::string_view name) {
    Engine& e = Engine::Current();
    e.RequestLoad(e.FindScene(name), false, name);
}

void SceneManager::LoadScene(int buildIndex) {
    Engine& e = Engine::Current();
    // Index 3 is labelled "#3".
    e.RequestLoad(e.FindScene(buildIndex), false, fmt::format("#{}", buildIndex));
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    Engine& e = Engine::Current();
    return e.RequestLoad(e.FindScene(name), true, name);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
    Engine& e = Engine::Current();
    return e.RequestLoad(e.FindScene(buildIndex), true, fmt::format("#{}", buildIndex));
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

}  // namespace rf
