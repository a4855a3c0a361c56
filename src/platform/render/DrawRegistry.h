#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshStore.h"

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
    // The visible meshes' instances as the frame draws them, kept up to date.
    MeshStore meshStore;
    ActiveSet<ParticleSystem> particles;
    ActiveSet<BlobShadow> shadows;
};

}  // namespace rf
