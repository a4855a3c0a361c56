#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Cursor.h"

namespace rf {

// The engine-wide state behind Cursor, fresh for every engine.
class UiState : public EngineModule {
public:
    bool cursorVisible = true;
    CursorLockMode lockState = CursorLockMode::None;

    static UiState& Get();
};

}  // namespace rf
