#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace rf {

class MeshRenderer;

// Gives a material a random texture of `sprites` each time its object is enabled:
// every texture once per cycle, never the same one twice in a row (also across
// cycles), and since `last` starts at 0 never texture 0 first.
//
// The drawing needs two textures at least. With fewer it would never find one to
// take, so it keeps the first texture (if any) and says once what is missing.
class SpriteChanger : public Component {
public:
    std::vector<std::string> sprites;
    // The renderer whose material's main texture is switched.
    Ref<MeshRenderer> mat;
    int last = 0;
    std::vector<int> previous;

    void OnEnable() override;
    void SelectRandomEffect();

    const OpTable* Operations() const override;
};

}  // namespace rf
