/*
 * Claims the shared static reference on Awake, unless another object already holds it.
 */
#include "effects/Change_SpriteImage.h"

namespace rf {

void Change_SpriteImage::Awake() {
    if (!instance) instance = this;
}

}  // namespace rf
