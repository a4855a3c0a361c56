#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Cursor.h"

namespace rf {

// The engine-wide state behind Cursor and Screen, fresh for every engine.
class UiState : public EngineModule {
public:
    bool cursorVisible = true;
    CursorLockMode lockState = CursorLockMode::None;
    int screenWidth = 1280;
    int screenHeight = 720;

    static UiState& Get();
};

}  // namespace rf
