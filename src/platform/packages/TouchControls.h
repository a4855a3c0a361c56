#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"

#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace rf {

// The touch-control package: on-screen controls that stand in for axes, buttons and
// keys. What the screen holds is merged with the devices' input: an axis reads the
// larger of the two in magnitude, a button or key is held when either holds it.
// Press edges ("down this frame") are seen in the frame after the press, like a key.
class CrossPlatformInput : public EngineModule {
public:
    static CrossPlatformInput& Get();

    static void SetAxis(std::string_view name, float value);
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    // A key held on the keyboard or emulated by an on-screen key button.
    static bool GetKey(KeyCode key);

    PhaseSet phases() const override { return PhaseBit(FramePhase::Input); }
    void RunPhase(FramePhase) override { BeginFrame(); }
    void BeginFrame();

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string, std::less<>> held_, heldBefore_, pressed_;
    std::set<KeyCode> keys_;
};

// A virtual joystick: a round pad on the screen. While a finger or the mouse that
// went down on it is held, its two named axes read that pointer's offset from the
// pad's centre over its radius, times the touch sensitivity (Input::touchSensitivity),
// at most 1 in length; let go, both return to 0. The knob, when given, shows where
// it is held.
class VirtualJoystick : public Component {
public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    float radius = 90.f;  // reference-canvas pixels
    Ref<RectTransform> knob;  // a child laid out from the pad's centre

    // Where the joystick is held, in reference-canvas coordinates (tests and the
    // window's touch source call these).
    void PointerDown(glm::vec2 referencePoint);
    void Drag(glm::vec2 referencePoint);
    void PointerUp();
    glm::vec2 value() const { return value_; }

    void Update() override;
    void OnDisable() override;

private:
    void Publish() const;

    bool held_ = false;
    bool pointerHeld_ = false;  // held by the device pointer (not by a script)
    long long finger_ = -1;     // the finger holding the pad, or -1
    glm::vec2 value_{0.f};
};

// An on-screen button that holds a named axis at `axisValue` while pressed (the
// climb and descend buttons give "Up/Down" +1 and -1) and puts it back to 0 when
// released. Wired to the pointer listeners of the button on the same object.
class AxisTouchButton : public Component {
public:
    std::string axisName = "Up/Down";
    float axisValue = 1.f;

    void Start() override;
    void OnDisable() override;
    void Press();
    void Release();

private:
    bool held_ = false;
};

// An on-screen button that holds a named cross-platform button while pressed.
class ButtonHandler : public Component {
public:
    std::string Name = "FireMachineGuns";

    void Start() override;
    void OnDisable() override;
    void Press();
    void Release();

private:
    bool held_ = false;
};

// An on-screen button that emulates a key while pressed (the dragon's key panel).
class TouchKeyButton : public Component {
public:
    KeyCode key = KeyCode::None;

    void Start() override;
    void OnDisable() override;
    void Press();
    void Release();

private:
    bool held_ = false;
};

}  // namespace rf
