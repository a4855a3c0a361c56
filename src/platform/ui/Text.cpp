/*
 * Lists a text in the shared UiRegistry while it is enabled.
 */
#include "platform/ui/Text.h"

#include "platform/ui/UiRegistry.h"

namespace rf {

void Text::OnEnable() { UiRegistry::Get().texts.Add(*this, uiSlot_); }

void Text::OnDisable() { uiSlot_.Leave(); }

}  // namespace rf
