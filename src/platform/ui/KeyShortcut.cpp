#include "platform/ui/KeyShortcut.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

#include <map>
#include <utility>

namespace rf {
namespace {

// One press reaches one button: a panel shown by the first button's click must not
// take the same press in the same frame (T into the car and straight back out).
bool Consume(KeyCode key) {
    static std::map<KeyCode, std::pair<const Engine*, int>> taken;
    const Engine& engine = Engine::Current();
    const std::pair<const Engine*, int> now{&engine, engine.time().frameCount};
    auto [it, fresh] = taken.try_emplace(key, now);
    if (!fresh && it->second == now) return false;
    it->second = now;
    return true;
}

}  // namespace

void KeyShortcut::Awake() { button_ = gameObject().GetComponent<Button>(); }

void KeyShortcut::Update() {
    Button* button = button_.Get();
    if (!button || key == KeyCode::None) return;
    if (!hold) {
        if (Input::GetKeyDown(key) && button->IsClickable() && Consume(key)) button->Click();
        return;
    }
    if (Input::GetKeyDown(key) && button->IsClickable() && Consume(key)) button->PointerDown();
    if (Input::GetKeyUp(key) && button->isPressed()) button->PointerUp();
}

}  // namespace rf
