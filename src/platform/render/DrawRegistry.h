#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"

namespace rf {

class BlobShadow;
class MeshRenderer;
class ParticleSystem;

// Everything the renderer draws, each registered by the component itself while it is
// active and enabled: the renderer's gathering walks these lists, never the scene.
class DrawRegistry : public EngineModule {
public:
    static DrawRegistry& Get();

    ActiveSet<MeshRenderer> meshes;
    ActiveSet<ParticleSystem> particles;
    ActiveSet<BlobShadow> shadows;
};

}  // namespace rf
