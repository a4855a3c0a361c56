#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <glm/glm.hpp>

namespace rf {

class RectTransform;

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

// A panel that slides in from one screen away each time it is shown. It starts moving
// `startDelay` seconds of real time after being shown and each frame covers the
// smooth-step fraction of `deltaTime` x `transitionSpeed` of what is left, so it eases
// in without a fixed end. With `ignoreTimescale` the frame time is real time and the
// slide runs during a pause. Hiding stops it where it is; the next showing offsets it
// by one more screen from there.
class UI_SlideIn : public Behaviour {
public:
    SlideType slideType = SlideType::FromBottom;
    float startDelay = 0.f;
    float transitionSpeed = 0.3f;
    // The panel's rectangle; its own when not given.
    Ref<RectTransform> rectObject;
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 startingPosition{0.f};
    bool startAnimate = false;
    bool ignoreTimescale = true;
    float deltaTime = 0.f;
    float m_LastRealTime = 0.f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Puts the panel one screen away in the direction it enters from.
    void OpenWindow();
    // Starts the slide at once and cancels a pending delayed call of itself.
    void StartAnimateCall();
    // Sends a vertically sliding panel up and out of the screen; a horizontal one
    // does not move for it.
    void CloseWindow();
    Routine CallDelay();

    // from·(1 − s) + to·s with s = 3t² − 2t³ and t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);

    const OpTable* Operations() const override;

private:
    bool Horizontal() const;
};

}  // namespace rf
