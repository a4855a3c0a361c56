/*
 * Moves a rectangle along one axis from off the screen to its resting place. Awake records that
 * place in `anchoredPosition`, OnEnable shifts `startingPosition` away and starts the delay, and
 * Update brings it back once `startAnimate` is set. `startingPosition` is really the current
 * position, rewritten in each animated frame.
 */
#include "effects/UI_SlideIn.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/view/Screen.h"

#include <algorithm>

namespace rf {

void UI_SlideIn::Awake() {
    if (!rectObject) rectObject = GetComponent<RectTransform>();
    if (!rectObject) {
        LogOnce("UI_SlideIn on \"" + gameObject().name + "\": no rectangle to slide");
        return;
    }
    startingPosition = anchoredPosition = rectObject->anchoredPosition;
}

void UI_SlideIn::OnEnable() {
    // Without this reset the first real-time step would include the time spent hidden.
    m_LastRealTime = Time::realtimeSinceStartup();
    OpenWindow();
    StartCoroutine(CallDelay());
}

void UI_SlideIn::OpenWindow() {
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    switch (slideType) {
        case SlideType::FromBottom: startingPosition.y -= height; break;
        case SlideType::FromTop: startingPosition.y += height; break;
        case SlideType::FromLeft: startingPosition.x -= width; break;
        case SlideType::FromRight: startingPosition.x += width; break;
    }
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

Routine UI_SlideIn::CallDelay() {
    co_await WaitForSecondsRealtime{startDelay};
    startAnimate = true;
}

void UI_SlideIn::StartAnimateCall() {
    startAnimate = true;
    CancelInvoke(&UI_SlideIn::StartAnimateCall);
}

// Changes only the target; Update does the moving, so nothing happens until `startAnimate` is set.
void UI_SlideIn::CloseWindow() { anchoredPosition.y = 1.25f * static_cast<float>(Screen::height()); }

void UI_SlideIn::Update() {
    deltaTime = Time::deltaTime();
    // The clock is read even while the slide waits, otherwise the whole delay would count as one
    // long first frame.
    if (ignoreTimescale) {
        deltaTime = Time::realtimeSinceStartup() - m_LastRealTime;
        m_LastRealTime = Time::realtimeSinceStartup();
    }
    if (!startAnimate) return;
    const float t = deltaTime * transitionSpeed;
    if (Horizontal())
        startingPosition.x = SmoothStep(startingPosition.x, anchoredPosition.x, t);
    else
        startingPosition.y = SmoothStep(startingPosition.y, anchoredPosition.y, t);
    if (rectObject) rectObject->anchoredPosition = startingPosition;
}

// With the flag cleared, the next showing waits for its `startDelay` again.
void UI_SlideIn::OnDisable() { startAnimate = false; }

bool UI_SlideIn::Horizontal() const {
    return slideType == SlideType::FromLeft || slideType == SlideType::FromRight;
}

float UI_SlideIn::SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // A t of 0.5 gives 0.5 but a t of 0.1 only 0.028, so short frames cover very little of the
    // distance.
    const float s = 3.f * t * t - 2.f * t * t * t;
    return to * s + from * (1.f - s);
}

const OpTable* UI_SlideIn::Operations() const {
    static const OpTable table = OpTable::For<UI_SlideIn>()
                                     .Add("OpenWindow", &UI_SlideIn::OpenWindow)
                                     .Add("StartAnimateCall", &UI_SlideIn::StartAnimateCall)
                                     .Add("CloseWindow", &UI_SlideIn::CloseWindow);
    return &table;
}

}  // namespace rf
