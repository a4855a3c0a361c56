#include "platform/ui/UiFocus.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace rf {
namespace {

constexpr float kStickPush = 0.5f;  // the left stick moves the highlight past this

struct Candidate {
    Button* button;
    glm::vec2 centre;
    glm::vec2 low, high;  // its rectangle's corners
};

// The buttons that may take focus now: clickable, not covered at their centre, on a
// canvas that allows navigation, and of those only the front-most canvas's.
std::vector<Candidate> Candidates() {
    UiRegistry& ui = UiRegistry::Get();
    std::vector<Candidate> found;
    int front = std::numeric_limits<int>::min();
    for (Button* button : ui.buttons.items()) {
        if (!button->IsClickable()) continue;
        const Canvas* canvas = ui.CanvasAbove(button->gameObject());
        if (!canvas || !canvas->navigation) continue;
        const Rect rect = ui.RectOf(button->gameObject());
        const glm::vec2 centre = rect.center();
        if (UiPointer::ButtonAt(centre) != button) continue;
        if (canvas->sortingOrder > front) {
            front = canvas->sortingOrder;
            found.clear();
        }
        if (canvas->sortingOrder == front)
            found.push_back({button, centre, rect.min(), rect.max()});
    }
    return found;
}

// Where the highlight starts: on the button Return already presses (a dialog's OK;
// of several, the one drawn in front, a popup's over its window's), else the
// top-most, then left-most.
Button* First(const std::vector<Candidate>& all) {
    const Candidate* best = nullptr;
    Button* confirm = nullptr;
    for (const Candidate& c : all) {
        const auto* shortcut = c.button->GetComponent<KeyShortcut>();
        if (shortcut && shortcut->key == KeyCode::Return &&
            (!confirm || UiPointer::DrawnInFront(c.button->gameObject(), confirm->gameObject())))
            confirm = c.button;
        if (!best || c.centre.y > best->centre.y + 1.f ||
            (std::abs(c.centre.y - best->centre.y) <= 1.f && c.centre.x < best->centre.x))
            best = &c;
    }
    if (confirm) return confirm;
    return best ? best->button : nullptr;
}

// The nearest button in `direction` (reference coordinates, y up) from `from`, of
// those whose near side lies past its middle that way: the distance along the
// direction counts once, the gap across it (between the two
// rectangles' sides, none where they overlap) twice, so the button straight ahead
// wins over a nearer one off to the side. Only buttons no further across than along
// count, within 45 degrees of the way (left from PLAY is never a button below it
// that is a little to the left); the four ways together cover every side, so each
// button stays in reach. Stays put when there is none that way.
Button* Toward(const std::vector<Candidate>& all, const Candidate& from, glm::vec2 direction) {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const int way = direction.x != 0.f ? 0 : 1;  // the axis of the way
    const int side = 1 - way;                    // the axis across it
    const float sign = direction[way];
    for (const Candidate& c : all) {
        const glm::vec2 to = c.centre - from.centre;
        const float along = glm::dot(to, direction);
        // Its near side past the middle of the button the step is from: a wide button
        // above is not to the right because its middle is.
        const float beyond =
            sign > 0.f ? c.low[way] - from.centre[way] : from.centre[way] - c.high[way];
        if (c.button == from.button || along <= 1.f || beyond <= 0.f) continue;
        const float across =
            std::max({0.f, c.low[side] - from.high[side], from.low[side] - c.high[side]});
        if (across > along) continue;
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c.button;
        }
    }
    return best ? best : from.button;
}

}  // namespace

UiFocus& UiFocus::Get() { return Engine::Current().Service<UiFocus>(); }

Button* UiFocus::Highlighted() {
    Button* button = focused_.Get();
    if (!shown_ || !button || !button->IsClickable()) return nullptr;
    const Canvas* canvas = UiRegistry::Get().CanvasAbove(button->gameObject());
    if (!canvas || !canvas->navigation) return nullptr;
    return UiPointer::ButtonAt(UiRegistry::Get().RectOf(button->gameObject()).center()) == button
               ? button
               : nullptr;
}

void UiFocus::RunPhase(FramePhase) {
    const InputService& input = InputService::Get();
    // The mouse or a finger takes over from the highlight.
    const bool pointerMoved = input.now.hasPointer && input.before.hasPointer &&
                              input.now.pointer != input.before.pointer;
    if (pointerMoved || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) ||
        !input.now.touches.empty())
        shown_ = false;

    // One direction a frame: a fresh arrow key or d-pad press, or the stick pushed past
    // half way. The stick counts only with no movement key held (the same axes carry
    // W A S D and the arrows, already counted by their presses).
    glm::vec2 direction(0.f);
    KeyCode key = KeyCode::None;
    GamepadButton pad = GamepadButton::None;
    struct Way {
        KeyCode key;
        GamepadButton pad;
        glm::vec2 direction;
    };
    constexpr Way kWays[] = {
        {KeyCode::UpArrow, GamepadButton::DpadUp, {0, 1}},
        {KeyCode::DownArrow, GamepadButton::DpadDown, {0, -1}},
        {KeyCode::LeftArrow, GamepadButton::DpadLeft, {-1, 0}},
        {KeyCode::RightArrow, GamepadButton::DpadRight, {1, 0}},
    };
    for (const Way& way : kWays) {
        if (Input::GetKeyDown(way.key))
            key = way.key;
        else if (Input::GetPadButtonDown(way.pad))
            pad = way.pad;
        else
            continue;
        direction = way.direction;
        break;
    }
    const glm::vec2 stick(input.now.Axis("Horizontal"), input.now.Axis("Vertical"));
    bool movementKeyHeld = false;
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow,
                      KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        movementKeyHeld = movementKeyHeld || input.now.Key(k);
    if (direction == glm::vec2(0.f) && !movementKeyHeld) {
        auto pushed = [](float v, float before) {
            return std::abs(v) > kStickPush && std::abs(before) <= kStickPush;
        };
        if (pushed(stick.x, stickBefore_.x))
            direction = {stick.x > 0.f ? 1.f : -1.f, 0.f};
        else if (pushed(stick.y, stickBefore_.y))
            direction = {0.f, stick.y > 0.f ? 1.f : -1.f};
    }
    stickBefore_ = movementKeyHeld ? glm::vec2(0.f) : stick;

    const bool confirmKey = Input::GetKeyDown(KeyCode::Return);
    const bool confirmPad = Input::GetPadButtonDown(GamepadButton::A);
    if (direction == glm::vec2(0.f) && !(shown_ && (confirmKey || confirmPad))) return;

    const std::vector<Candidate> all = Candidates();
    if (all.empty()) return;  // nothing to focus: the press is the scene's own
    // The highlight stays on its button while that button can still take focus (a
    // button that appears beside it, SELECT after a choice, changes nothing), and the
    // press moves it from there. A button that went (its panel closed) or is covered
    // (a popup opened over it) starts the highlight over at the first button, and a
    // confirm meant for it is left to the shortcuts (the popup's own OK).
    const Candidate* current = nullptr;
    for (const Candidate& c : all)
        if (shown_ && c.button == focused_.Get()) current = &c;

    if (direction != glm::vec2(0.f)) {
        if (key != KeyCode::None) KeyShortcut::TakeKey(key);
        if (pad != GamepadButton::None) KeyShortcut::TakePad(pad);
        // The first press shows where the highlight is; later ones move it.
        focused_ = current ? Toward(all, *current, direction) : First(all);
        shown_ = true;
        return;
    }
    if (!current) return;  // the highlighted button went: the press is the shortcuts'
    // Both are taken, so that a key and a button pressed together click once.
    const bool keyFresh = confirmKey && KeyShortcut::TakeKey(KeyCode::Return);
    const bool padFresh = confirmPad && KeyShortcut::TakePad(GamepadButton::A);
    if (keyFresh || padFresh) current->button->Click();
}

}  // namespace rf
