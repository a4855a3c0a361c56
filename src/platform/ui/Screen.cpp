/*
 * Keeps the screen size in the shared UiState; SetSize raises anything below 1 to 1, since pointer
 * conversion divides by it.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/UiState.h"

#include <algorithm>

namespace rf {

int Screen::width() { return UiState::Get().screenWidth; }
int Screen::height() { return UiState::Get().screenHeight; }

void Screen::SetSize(int w, int h) {
    UiState::Get().screenWidth = std::max(w, 1);
    UiState::Get().screenHeight = std::max(h, 1);
}

}  // namespace rf
