/*
 * Stores cursor visibility and lock mode in the shared UiState; setting them here only records the
 * wish.
 */
#include "platform/ui/Cursor.h"

#include "platform/ui/UiState.h"

namespace rf {

bool Cursor::visible() { return UiState::Get().cursorVisible; }
void Cursor::SetVisible(bool value) { UiState::Get().cursorVisible = value; }
CursorLockMode Cursor::lockState() { return UiState::Get().lockState; }
void Cursor::SetLockState(CursorLockMode mode) { UiState::Get().lockState = mode; }

}  // namespace rf
