#include "platform/view/Screen.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace rf {

namespace {

// The window's size for one engine, fresh for every engine.
class ScreenState : public EngineModule {
public:
    int width = 1280;
    int height = 720;
};

ScreenState& State() { return Engine::Current().Service<ScreenState>(); }

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetSize(int w, int h) {
    State().width = std::max(w, 1);
    State().height = std::max(h, 1);
}

}  // namespace rf
