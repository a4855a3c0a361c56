/*
 * A coroutine begun in Start waits out the delay without blocking, then loads the scene.
 */
#include "menus/StartNextScene.h"

#include "platform/scene/SceneManager.h"

namespace rf {

void StartNextScene::Start() { StartCoroutine(PlayNextScene()); }

Routine StartNextScene::PlayNextScene() {
    co_await WaitForSeconds{mPlaySceneInSeconds};
    SceneManager::LoadScene(mNextScene);
}

}  // namespace rf
