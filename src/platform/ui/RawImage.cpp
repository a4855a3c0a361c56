/*
 * Lists a raw image in the shared UiRegistry from OnEnable until OnDisable.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/UiRegistry.h"

namespace rf {

void RawImage::OnEnable() { UiRegistry::Get().rawImages.Add(*this, uiSlot_); }

void RawImage::OnDisable() { uiSlot_.Leave(); }

}  // namespace rf
