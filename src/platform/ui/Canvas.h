#pragma once

#include "platform/core/Component.h"

namespace rf {

// The root of a piece of user interface. Its rectangle is the whole reference canvas;
// canvases with a higher sortingOrder are drawn (and hit) on top of lower ones.
class Canvas : public Component {
public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    int sortingOrder = 0;
};

}  // namespace rf
