#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace rf {

// The root of a piece of user interface. Its rectangle is the whole reference canvas;
// canvases with a higher sortingOrder are drawn (and hit) on top of lower ones.
//
// Layouts are made for a 1280 x 720 screen. On a screen of another shape the canvas
// grows in one direction to take that shape (never shrinks below 1280 x 720), and is
// scaled evenly to the screen: on a phone's 19.5:9 landscape it is 1560 x 720, so
// what is anchored to the right edge stays at the right edge and nothing is
// stretched.
class Canvas : public Component {
public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    // The canvas size for the current Screen size.
    static glm::vec2 ReferenceSize();
    // The canvas size for a screen of that many pixels.
    static glm::vec2 ReferenceSizeFor(int screenWidth, int screenHeight);

    int sortingOrder = 0;
    // Whether the keyboard and the pad move a highlight among this canvas's buttons
    // (UiFocus). Off for a canvas whose buttons sit beside controls the arrows and
    // the stick already drive (a running level's).
    bool navigation = true;

    // In the interface's list of canvases exactly while active and enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    ActiveSlot uiSlot_;
};

}  // namespace rf
