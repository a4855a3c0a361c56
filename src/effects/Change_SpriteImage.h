#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

class Button;
class Image;

// A holder of a picture, its button and its arrows for whoever wants to swap them;
// it has no behaviour of its own. The first one made takes the class-wide `instance`.
class Change_SpriteImage : public Component {
public:
    static inline Ref<Change_SpriteImage> instance;

    Ref<Image> img;
    Ref<Button> btn;
    std::vector<Ref<GameObject>> arrows;

    void Awake() override;
};

}  // namespace rf
