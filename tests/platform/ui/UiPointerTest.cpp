#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPointer.h"
#include "platform/view/Screen.h"
#include "support/TestWorld.h"
#include "support/UiBuilders.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiPointerTest : public ::testing::Test {
  protected:
    std::vector<std::string> clicks;  // outlives the world
    TestWorld world;

    static GameObject& Canvas(const char* name, int sortingOrder) {
        return MakeCanvas(name, sortingOrder);
    }
    static GameObject& Element(const char* name, GameObject& parent, Rect r) {
        return MakeElement(name, parent, r);
    }
    Button& ButtonOn(GameObject& o) {
        auto& b = o.AddComponent<Button>();
        b.AddListener([this, name = o.name] { clicks.push_back(name); });
        return b;
    }
};

TEST_F(UiPointerTest, TheTopMostElementUnderThePointGetsTheClick) {
    GameObject* panel = nullptr;
    Button* covered = nullptr;
    world.Load("Menu", [&] {
        auto& hud = Canvas("Hud", 0);
        covered = &ButtonOn(Element("Play", hud, {100, 100, 200, 100}));
        ButtonOn(Element("Shop", hud, {400, 100, 200, 100}));
        ButtonOn(Element("Later", hud, {150, 120, 50, 50}));  // later sibling: in front of Play
        auto& top = Canvas("Dialog", 5);
        panel = &Element("Panel", top, {0, 0, 350, 720});
        panel->AddComponent<Image>();
    });
    EXPECT_FALSE(UiPointer::ClickAt({120, 150}));  // the dialog's panel covers Play
    EXPECT_TRUE(UiPointer::ClickAt({450, 150}));
    panel->GetComponent<Image>()->raycastTarget = false;  // a see-through picture does not
    EXPECT_TRUE(UiPointer::ClickAt({120, 150}));
    EXPECT_TRUE(UiPointer::ClickAt({160, 130}));
    EXPECT_FALSE(UiPointer::ClickAt({700, 150}));
    EXPECT_THAT(clicks, ElementsAre("Shop", "Play", "Later"));
    EXPECT_EQ(UiPointer::ButtonAt({120, 150}), covered);
}

TEST_F(UiPointerTest, HiddenButtonsAreSkippedAndUnusableOnesSwallowTheClick) {
    GameObject* front = nullptr;
    world.Load("Menu", [&] {
        auto& hud = Canvas("Hud", 0);
        ButtonOn(Element("Back", hud, {0, 0, 100, 100}));
        front = &Element("Front", hud, {0, 0, 100, 100});
        ButtonOn(*front);
        // A picture on a button passes the hit to its button.
        Element("Icon", *front, {25, 25, 50, 50}).AddComponent<Image>();
    });
    EXPECT_TRUE(UiPointer::ClickAt({50, 50}));
    front->GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(UiPointer::ClickAt({50, 50}));  // no click falls through to Back
    front->SetActive(false);
    EXPECT_TRUE(UiPointer::ClickAt({50, 50}));
    EXPECT_THAT(clicks, ElementsAre("Front", "Back"));
}

// The canvas takes the screen's shape and is scaled evenly: a taller screen gives a
// taller canvas, a wider one (a phone's 19.5:9) a wider one.
TEST_F(UiPointerTest, ScreenPixelsMapOntoTheReferenceCanvas) {
    Screen::SetSize(2560, 1440);
    EXPECT_EQ(UiPointer::ScreenToReference({2560, 720}), glm::vec2(1280, 360));
    Screen::SetSize(640, 480);
    EXPECT_EQ(Canvas::ReferenceSize(), glm::vec2(1280, 960));
    EXPECT_EQ(UiPointer::ScreenToReference({320, 240}), glm::vec2(640, 480));
    Screen::SetSize(2340, 1080);
    EXPECT_EQ(Canvas::ReferenceSize(), glm::vec2(1560, 720));
    EXPECT_THAT(clicks, IsEmpty());
}

// Buttons anchored to a corner stay in that corner at any window shape, and a touch
// on them in screen pixels reaches them; a stretched layout would put the pause
// button off its corner on a phone.
TEST_F(UiPointerTest, AnchoredButtonsAreHitWhereTheyAreDrawnAtEveryWindowShape) {
    world.Load("Level", [&] {
        auto& hud = Canvas("Hud", 0);
        auto& pause = MakeElement("Pause", hud, {-110, -70, 90, 50});
        auto& rect = *pause.GetComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {1, 1};  // top right
        ButtonOn(pause);
        auto& fire = MakeElement("Fire", hud, {-180, 20, 160, 160});
        auto& fireRect = *fire.GetComponent<RectTransform>();
        fireRect.anchorMin = fireRect.anchorMax = {1, 0};  // bottom right
        ButtonOn(fire);
        auto& middle = MakeElement("Ok", hud, {-50, -25, 100, 50});
        auto& middleRect = *middle.GetComponent<RectTransform>();
        middleRect.anchorMin = middleRect.anchorMax = {0.5f, 0.5f};
        ButtonOn(middle);
    });
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{1280, 720}, Shape{2340, 1080}, Shape{1024, 768}}) {
        SCOPED_TRACE(fmt::format("{} x {}", shape.width, shape.height));
        clicks.clear();
        Screen::SetSize(shape.width, shape.height);
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        const float perUnit = std::min(w / 1280.f, h / 720.f);
        auto at = [&](float x, float y) { return UiPointer::ScreenToReference({x, y}); };
        // 60 x 40 reference units in from the top-right corner, in screen pixels.
        EXPECT_TRUE(UiPointer::ClickAt(at(w - 60 * perUnit, h - 40 * perUnit)));
        EXPECT_TRUE(UiPointer::ClickAt(at(w - 100 * perUnit, 100 * perUnit)));
        EXPECT_TRUE(UiPointer::ClickAt(at(w / 2, h / 2)));
        EXPECT_FALSE(UiPointer::ClickAt(at(w - 130 * perUnit, h - 40 * perUnit)));
        EXPECT_THAT(clicks, ElementsAre("Pause", "Fire", "Ok"));
    }
}

}  // namespace
}  // namespace rf::test
