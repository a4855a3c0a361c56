#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace rf {
namespace {

// Lives with its scene, so the next scene starts with a sky of its own.
struct SceneLook : SceneSystem {
    explicit SceneLook(Scene&) {}
    Material skybox;
};

}  // namespace

// The scene under construction while a builder runs, the active scene during play.
Material& RenderSettings::skybox() { return Engine::Current().BuildTarget().System<SceneLook>().skybox; }

}  // namespace rf
