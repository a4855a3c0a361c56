#include "platform/device/Device.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "support/UiBuilders.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

class UiDrawListTest : public ::testing::Test {
  protected:
    TestWorld world;

    static GameObject& Canvas(const char* name, int sortingOrder) {
        return MakeCanvas(name, sortingOrder);
    }
    static GameObject& Element(const char* name, GameObject& parent, Rect r) {
        return MakeElement(name, parent, r);
    }
    static Image& Picture(const char* name, GameObject& parent, Rect r, float red = 1.f) {
        auto& image = Element(name, parent, r).AddComponent<Image>();
        image.color = {red, 0.f, 0.f, 1.f};
        return image;
    }
    static Text& Caption(GameObject& on, const char* text) {
        auto& label = on.AddComponent<Text>();
        label.text = text;
        return label;
    }

    // Fills as their rectangle, labels as their text, in painting order.
    static std::vector<std::string> Painted(std::optional<glm::vec2> pointer = std::nullopt) {
        std::vector<std::string> out;
        for (const UiDrawItem& item : UiDrawList::Collect(pointer)) {
            if (item.kind == UiDrawItem::Kind::Label)
                out.push_back("text " + item.text);
            else if (item.kind == UiDrawItem::Kind::SceneView)
                continue;  // the level seen from above, drawn by the renderer
            else if (item.sprite == "arrow")
                out.push_back(fmt::format("arrow {} {} {} {} heading {:.0f}", item.rect.x, item.rect.y,
                                          item.rect.width, item.rect.height, item.heading));
            else
                out.push_back(fmt::format("{} {} {} {} {}", item.sprite.empty() ? "fill" : item.sprite,
                                          item.rect.x, item.rect.y, item.rect.width, item.rect.height));
        }
        return out;
    }
};

// What is hidden must not show, and what is on top must be painted last, or the
// player sees closed dialogs or a bar over the dialog meant to cover it.
TEST_F(UiDrawListTest, PaintsWhatIsShownBackToFront) {
    world.Load("Level", [&] {
        auto& dialogs = Canvas("Dialogs", 10);  // made first, painted over the HUD
        Caption(Picture("Box", dialogs, {400, 200, 480, 320}).gameObject(), "PAUSED");
        auto& hud = Canvas("Hud", 0);
        Image& bar = Picture("Health", hud, {20, 660, 200, 30});
        bar.SetFillAmount(0.25f);
        Picture("Frame", bar.gameObject(), {0, 0, 10, 10});  // a child, over its parent
        Picture("Closed", hud, {0, 0, 50, 50}).gameObject().SetActive(false);
        Picture("Switched off", hud, {0, 0, 60, 60}).SetEnabled(false);
        Picture("Invisible", hud, {0, 0, 70, 70}).color.w = 0.f;
        Caption(Element("Empty", hud, {0, 0, 80, 80}), "");
        auto& offCanvas = Canvas("Off", 20);
        Picture("Hidden with its canvas", offCanvas, {0, 0, 90, 90});
        offCanvas.SetActive(false);
    });
    EXPECT_THAT(Painted(), ElementsAre("fill 20 660 50 30", "fill 20 660 10 10",
                                       "fill 400 200 480 320", "text PAUSED"));
}

// The drawing keeps what it learnt of each object's parts from frame to frame: every
// change of what is shown must still appear in the very next frame, and nothing
// destroyed may be drawn (or read) again.
TEST_F(UiDrawListTest, EachFrameShowsTheInterfaceAsItIsThen) {
    Image* a = nullptr;
    Image* b = nullptr;
    world.Load("Level", [&] {
        auto& hud = Canvas("Hud", 0);
        a = &Picture("A", hud, {10, 10, 20, 20});
        b = &Picture("B", hud, {40, 10, 20, 20});
        b->SetEnabled(false);
    });
    EXPECT_THAT(Painted(), ElementsAre("fill 10 10 20 20"));
    b->SetEnabled(true);
    EXPECT_THAT(Painted(), ElementsAre("fill 10 10 20 20", "fill 40 10 20 20")) << "enabled";
    a->gameObject().SetActive(false);
    EXPECT_THAT(Painted(), ElementsAre("fill 40 10 20 20")) << "deactivated";
    Caption(b->gameObject(), "LATE");
    b->gameObject().GetComponent<RectTransform>()->anchoredPosition = {50, 10};
    EXPECT_THAT(Painted(), ElementsAre("fill 50 10 20 20", "text LATE")) << "added and moved";
    Destroy(&b->gameObject());
    world.Step();
    EXPECT_TRUE(Painted().empty()) << "destroyed";
}

TEST_F(UiDrawListTest, ButtonsShowWhetherTheyArePointedAtHeldOrUnusable) {
    Button* button = nullptr;
    world.Load("Menu", [&] {
        auto& hud = Canvas("Hud", 0);
        Image& face = Picture("Play", hud, {100, 100, 200, 80}, 0.5f);
        button = &face.gameObject().AddComponent<Button>();
        Caption(face.gameObject(), "PLAY");
    });
    auto faceColour = [](std::optional<glm::vec2> pointer) {
        return UiDrawList::Collect(pointer).front().color;
    };
    const glm::vec4 normal = faceColour(std::nullopt);
    EXPECT_EQ(normal, glm::vec4(0.5f, 0.f, 0.f, 1.f));
    EXPECT_EQ(faceColour(glm::vec2(700, 700)), normal);  // pointer elsewhere
    const glm::vec4 hovered = faceColour(glm::vec2(150, 120));
    EXPECT_GT(hovered.x, normal.x);
    button->PointerDown();
    EXPECT_LT(faceColour(glm::vec2(150, 120)).x, normal.x);
    button->PointerUp();
    button->interactable = false;
    const glm::vec4 unusable = faceColour(glm::vec2(150, 120));
    EXPECT_LT(unusable.w, 1.f);
    EXPECT_LT(unusable.x, normal.x);
    EXPECT_EQ(UiDrawList::Collect(std::nullopt).back().text, "PLAY");  // the caption stays
}

TEST_F(UiDrawListTest, TheMiniMapShowsMarkersAroundTheFollowedObject) {
    GameObject* player = nullptr;
    MiniMapMarker* marker = nullptr;
    world.Load("Level", [&] {
        auto& hud = Canvas("Hud", 0);
        auto& map = Element("MiniMap", hud, {0, 0, 240, 240});
        map.AddComponent<RawImage>();
        player = &GameObject::Create("Player");
        player->transform().SetPosition({100, 0, 100});
        map.AddComponent<MiniMap>().SetTarget(player);
        auto& enemy = GameObject::Create("Enemy");
        enemy.transform().SetPosition({130, 5, 100});  // 30 units east of the player
        marker = &enemy.AddComponent<MiniMapMarker>();
        marker->color = {1, 0, 0, 1};
        auto& far = GameObject::Create("Far");
        far.transform().SetPosition({100, 0, 400});  // beyond the top edge
        far.AddComponent<MiniMapMarker>();
    });
    world.Step();
    // 120 units across 240 pixels: two pixels a unit, the player in the middle, an
    // arrow along its heading (north up).
    EXPECT_THAT(Painted(),
                ElementsAre("fill 0 0 240 240", "disc 176 116 8 8", "arrow 111 111 18 18 heading 0"));
    marker->Hide();
    player->transform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    EXPECT_THAT(Painted(), ElementsAre("fill 0 0 240 240", "arrow 111 111 18 18 heading 90"));
}

// A toast is drawn over everything, low in the middle, for as long as a phone keeps it.
TEST_F(UiDrawListTest, TheToastOfTheMomentIsDrawnOnTopForItsTime) {
    world.Load("Menu", [&] { Picture("Backdrop", Canvas("Hud", 5), {0, 0, 1280, 720}, 1.f); });
    Device::ShowToast("No video is ready yet.", false);
    EXPECT_EQ(Painted().back(), "text No video is ready yet.");
    world.Run(1.5f);
    EXPECT_EQ(Painted().back(), "text No video is ready yet.");
    world.Run(0.6f);
    EXPECT_EQ(Painted().back(), "fill 0 0 1280 720") << "gone after two seconds";
}

}  // namespace
}  // namespace rf::test
