/*
 * Passes every call on to the current Engine and keeps no state; Quit merely files a request.
 */
#include "platform/scene/Application.h"

#include "platform/core/Engine.h"

namespace rf {

void Application::Quit() { Engine::Current().RequestQuit(); }

bool Application::isQuitting() { return Engine::Current().quitRequested(); }

void Application::SetInBackground(bool inBackground) {
    Engine::Current().SendApplicationPause(inBackground);
}

}  // namespace rf
