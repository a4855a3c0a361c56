/*
 * Looks the cursor's state up on the current engine each call.
 */
#include "platform/ui/UiState.h"

namespace rf {

UiState& UiState::Get() { return Engine::Current().Service<UiState>(); }

}  // namespace rf
