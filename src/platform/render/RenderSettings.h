#pragma once

#include "platform/render/Material.h"

namespace rf {

// The scene-wide look: the sky's material. Each scene load starts with a fresh sky
// (the scene builder sets what it needs).
class RenderSettings {
public:
    static Material& skybox();
};

}  // namespace rf
