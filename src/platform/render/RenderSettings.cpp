#include "platform/render/RenderSettings.h"

#include "platform/core/Scene.h"
#include "platform/render/DrawRegistry.h"

namespace rf {
namespace {

// Lives with its scene, so the next scene starts with a sky of its own.
struct SceneLook : SceneSystem {
    explicit SceneLook(Scene&) : skybox(RenderSettings::DefaultSky()) {}
    Material skybox;
};

}  // namespace

RenderSettings& RenderSettings::Get() { return Engine::Current().Service<RenderSettings>(); }

Material& RenderSettings::skybox() {
    return Engine::Current().BuildTarget().System<SceneLook>().skybox;
}

Material RenderSettings::DefaultSky() {
    Material sky;
    sky.color = {0.26f, 0.48f, 0.86f, 1.f};
    sky.patternColor = {0.78f, 0.86f, 0.95f, 1.f};
    sky.unlit = true;
    sky.SetFloat("_Cover", 0.45f);
    return sky;
}

void BlobShadow::OnEnable() { DrawRegistry::Get().shadows.Add(*this, drawSlot_); }

void BlobShadow::OnDisable() {
    drawSlot_.Leave();
}

}  // namespace rf
