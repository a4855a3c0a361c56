/*
 * Checks that anchors, pivot, position and size delta resolve to the right world rectangle, first
 * directly on a canvas and then inside a panel. The parameterized test builds one element per
 * LayoutCase and compares its rectangle with numbers worked out by hand. Coordinates grow to the
 * right and upwards from the bottom-left corner.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

struct LayoutCase {
    // Becomes part of the generated test's name, so it must be unique and made of characters valid
    // in an identifier.
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

class RectTransformLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    TestWorld world;
};

// Each element lies directly on a 1280x720 canvas.
TEST_P(RectTransformLayoutTest, LaysOutAgainstTheCanvas) {
    const LayoutCase& c = GetParam();
    RectTransform* rect = nullptr;
    world.Load("Ui", [&] {
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        auto& element = GameObject::Create("Element", &canvas.transform());
        rect = &element.AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.anchoredPosition;
        rect->sizeDelta = c.sizeDelta;
    });
    // The size is the anchor span times the parent's size, plus sizeDelta. The pivot point lies at
    // the same fraction between the anchors, moved by anchoredPosition, and the corner is that
    // point minus pivot times size.
    const Rect r = rect->WorldRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
    EXPECT_EQ(rect->size(), glm::vec2(c.expected.width, c.expected.height));
}

// For MovedFromCentre the pivot point is (640 + 100, 360 - 50) = (740, 310); taking off half of
// 200 x 40 gives the corner (640, 290). For StretchedWithMargins the size is 1280 - 40 by 720 -
// 20, and centring it leaves margins of 20 and 10.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RectTransformLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredDefault", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        LayoutCase{"MovedFromCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 40}, {640, 290, 200, 40}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 60}, {1190, 650, 80, 60}},
        LayoutCase{"BottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {50, 50}, {20, 30, 50, 50}},
        LayoutCase{"StretchedFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        LayoutCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformTest, ChildrenLayOutInsideTheirParent) {
    TestWorld world;
    RectTransform* child = nullptr;
    world.Load("Ui", [&] {
        auto& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& panel = GameObject::Create("Panel", &canvas.transform());
        auto& panelRect = panel.AddComponent<RectTransform>();
        // With both anchors and the pivot at zero, the position and size below are the panel's
        // rectangle as it stands: (100, 200), 400 x 300.
        panelRect.anchorMin = panelRect.anchorMax = {0, 0};
        panelRect.pivot = {0, 0};
        panelRect.anchoredPosition = {100, 200};
        panelRect.sizeDelta = {400, 300};
        // A plain object between them is no layout parent: the child lays out on the canvas.
        auto& button = GameObject::Create("Button", &panel.transform());
        child = &button.AddComponent<RectTransform>();
        child->anchorMin = {0, 0};
        child->anchorMax = {1, 0};
        child->pivot = {0.5f, 0};
        child->anchoredPosition = {0, 10};
        child->sizeDelta = {-20, 50};
    });
    // The width is the panel's 400 - 20 = 380, centred on x = 100 + 200 = 300, so the left edge is
    // 300 - 190 = 110. The bottom edge is 200 + 10 = 210.
    const Rect r = child->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 110);
    EXPECT_FLOAT_EQ(r.y, 210);
    EXPECT_FLOAT_EQ(r.width, 380);
    EXPECT_FLOAT_EQ(r.height, 50);
    EXPECT_TRUE(r.Contains({110, 210}));  // edges belong to the rectangle
    // The far corner: 110 + 380 and 210 + 50.
    EXPECT_TRUE(r.Contains({490, 260}));
    EXPECT_FALSE(r.Contains({490.5f, 260}));
    EXPECT_FALSE(r.Contains({200, 209}));
}

}  // namespace
}  // namespace rf::test
