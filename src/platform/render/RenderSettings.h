#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"

#include <glm/glm.hpp>

namespace rf {

// The lighting and sky: one directional light (the sun) and an ambient light that
// is brighter from the sky than from the ground, the same for every scene; and the
// sky material of the scene. Each scene load starts with a fresh sky (the scene
// builder sets what it needs). The sky blends from its `color` overhead to its
// `patternColor` at the horizon, with clouds whose cover is the float "_Cover"
// (0..1) and which turn about the vertical by the float "_Rotation" (degrees).
class RenderSettings : public EngineModule {
public:
    static RenderSettings& Get();
    // The sky of the scene under construction while a builder runs, of the active
    // scene during play.
    static Material& skybox();
    // A sky as the game shows it when a scene sets nothing.
    static Material DefaultSky();

    glm::vec3 sunDirection{-0.35f, -1.f, 0.45f};  // the way the light travels
    glm::vec3 sunColor{1.f, 0.96f, 0.88f};
    float sunIntensity = 0.65f;
    glm::vec3 ambientSky{0.45f, 0.47f, 0.52f};
    glm::vec3 ambientGround{0.26f, 0.25f, 0.24f};
    bool drawSky = true;
};

// A soft dark disc on the ground under the object (the first surface below it that
// is not part of it), so that what moves reads as standing on the ground or flying
// above it. It grows fainter with height.
class BlobShadow : public Component {
public:
    float radius = 1.f;
    float opacity = 0.45f;
    float maxHeight = 30.f;  // no shadow when the ground is farther below

    // In the renderer's list exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot drawSlot_;
};

}  // namespace rf
