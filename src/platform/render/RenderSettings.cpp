#include "platform/render/RenderSettings.h"

namespace rf {

RenderSettings::RenderSettings() {
    sky.color = {0.26f, 0.48f, 0.86f, 1.f};
    sky.patternColor = {0.78f, 0.86f, 0.95f, 1.f};
    sky.unlit = true;
    sky.SetFloat("_Cover", 0.45f);
    sky.SetFloat("_Rotation", 0.f);
}

RenderSettings& RenderSettings::Get() { return Engine::Current().Service<RenderSettings>(); }

}  // namespace rf
