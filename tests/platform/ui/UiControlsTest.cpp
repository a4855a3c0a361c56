/*
 * Exercises the UI controls through their own methods, without pointer positions or layout: image
 * fill, button clicks and presses, slider values, scroll position, and the cursor and screen
 * state. Most tests make one control in a fresh scene, call it directly and compare what its
 * listeners wrote with an expected list. Bad input such as NaN, infinity or values out of range
 * must end up as a usable value. The last test builds two worlds one after the other to show that
 * static state does not carry over.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/view/Screen.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiControlsTest : public ::testing::Test {
protected:
    std::vector<std::string> heard;  // outlives the world
    TestWorld world;

    // Loads a scene holding one object with a T on it and returns that component. The world owns
    // it, so the reference is good only as long as the object lives.
    template <typename T>
    T& Make(const char* name = "Control", Transform* parent = nullptr) {
        T* made = nullptr;
        world.Load(name, [&] { made = &GameObject::Create(name, parent).AddComponent<T>(); });
        return *made;
    }
};

TEST_F(UiControlsTest, ImageFillIsClampedToWholeRange) {
    auto& image = Make<Image>();
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own case: comparisons with it are false, so a plain clamp would let it
    // through. Here it has to become 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-3.f, 0.f}, {1.5f, 1.f}, {nan, 0.f},
                                             {std::numeric_limits<float>::infinity(), 1.f}};
    for (auto [given, kept] : cases) {
        image.SetFillAmount(given);
        EXPECT_FLOAT_EQ(image.fillAmount(), kept) << "given " << given;
    }
}

TEST_F(UiControlsTest, ClickRunsListenersInOrderOnlyWhenTheButtonCanBeUsed) {
    Button* button = nullptr;
    GameObject* parent = nullptr;
    world.Load("Menu", [&] {
        parent = &GameObject::Create("Panel");
        button = &GameObject::Create("Play", &parent->transform()).AddComponent<Button>();
    });
    button->AddListener([&] { heard.push_back("first"); });
    button->AddListener([&] { heard.push_back("second"); });
    EXPECT_TRUE(button->Click());
    EXPECT_THAT(heard, ElementsAre("first", "second"));
    heard.clear();

    struct Case {
        const char* why;
        std::function<void()> block, unblock;
    };
    // Pairs of actions that block the button and then undo it, so that one reason at a time is
    // tested.
    const Case refusals[] = {
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
        {"hidden", [&] { button->gameObject().SetActive(false); }, [&] { button->gameObject().SetActive(true); }},
        {"parent hidden", [&] { parent->SetActive(false); }, [&] { parent->SetActive(true); }},
    };
    for (const auto& c : refusals) {
        c.block();
        EXPECT_FALSE(button->Click()) << c.why;
        c.unblock();
    }
    EXPECT_THAT(heard, IsEmpty());
    // Clicks work again, so the refusals above came from the blocks and the unblocking really
    // restored the button.
    EXPECT_TRUE(button->Click());
}

TEST_F(UiControlsTest, AListenerMayRewireOrDestroyTheButtonWhileItsListenersRun) {
    auto& button = Make<Button>("Close");
    // The listener goes on using its captures after removing all listeners, itself included, so
    // the running click has to keep its callables alive until the pass is over.
    button.AddListener([&] {
        heard.push_back("hide");
        button.RemoveAllListeners();
        button.AddListener([&] { heard.push_back("added later"); });
        Destroy(&button.gameObject());
    });
    button.AddListener([&] { heard.push_back("after"); });
    EXPECT_TRUE(button.Click());
    // The click works through the listeners present when it began: the removed second one still
    // runs and the newly added one does not.
    EXPECT_THAT(heard, ElementsAre("hide", "after"));
    // Destruction is completed by the step, which is why the button could still be used during its
    // own click.
    world.Step();
    EXPECT_EQ(GameObject::Find("Close"), nullptr);
}

TEST_F(UiControlsTest, APressIsHeldFromDownToUpAndEndsWhenTheButtonIsHidden) {
    auto& fire = Make<Button>("Fire");
    fire.AddPointerDownListener([&] { heard.push_back("down"); });
    fire.AddPointerUpListener([&] { heard.push_back("up"); });
    fire.PointerUp();  // no press to end
    fire.interactable = false;
    fire.PointerDown();
    EXPECT_FALSE(fire.isPressed());
    fire.interactable = true;
    fire.PointerDown();
    // A second press without a release is ignored, hence the single "down" in the list.
    fire.PointerDown();
    EXPECT_TRUE(fire.isPressed());
    fire.PointerUp();
    EXPECT_FALSE(fire.isPressed());
    EXPECT_THAT(heard, ElementsAre("down", "up"));

    fire.PointerDown();
    // Hiding ends the press silently: no "up" is heard now, nor on the later PointerUp, which
    // finds no press to end.
    fire.gameObject().SetActive(false);
    EXPECT_FALSE(fire.isPressed());
    fire.gameObject().SetActive(true);
    fire.PointerUp();
    EXPECT_THAT(heard, ElementsAre("down", "up", "down"));
}

TEST_F(UiControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    auto& slider = Make<Slider>("Health");
    slider.minValue = 0;
    slider.maxValue = 100;
    std::vector<float> values;
    slider.AddListener([&](float v) { values.push_back(v); });
    const std::pair<float, float> cases[] = {{40.f, 40.f}, {40.f, 40.f}, {150.f, 100.f}, {-5.f, 0.f},
                                             {std::nanf(""), 0.f}, {12.5f, 12.5f}};
    for (auto [given, kept] : cases) {
        slider.SetValue(given);
        EXPECT_FLOAT_EQ(slider.value(), kept) << "given " << given;
    }
    // Six calls give four notices. The repeated 40 changes nothing, and NaN becomes the minimum 0,
    // which -5 had already set.
    EXPECT_THAT(values, ElementsAre(40.f, 100.f, 0.f, 12.5f));

    slider.wholeNumbers = true;
    // Rounding applies as soon as the flag is set, with no new SetValue; the half in 12.5 goes up
    // to 13.
    EXPECT_FLOAT_EQ(slider.value(), 13.f);
    slider.SetValue(20.4f);
    EXPECT_FLOAT_EQ(slider.value(), 20.f);
    slider.SetValueWithoutNotify(70.f);
    EXPECT_FLOAT_EQ(slider.value(), 70.f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.7f);
    // The four earlier notices plus the one for 20. Neither switching to whole numbers nor the
    // silent set to 70 added one.
    EXPECT_EQ(values.size(), 5u);
    slider.maxValue = 50;  // new bounds hold the value too
    EXPECT_FLOAT_EQ(slider.value(), 50.f);
}

TEST_F(UiControlsTest, ScrollPositionStaysWithinTheContent) {
    auto& scroll = Make<ScrollRect>("Levels");
    // The starting position is the left edge and the top, as 1 is the upper end of the vertical
    // axis.
    EXPECT_EQ(scroll.normalizedPosition, glm::vec2(0, 1));
    scroll.SetNormalizedPosition({-1.f, 2.f});
    EXPECT_EQ(scroll.normalizedPosition, glm::vec2(0, 1));
    scroll.SetVerticalNormalizedPosition(0.25f);
    scroll.SetHorizontalNormalizedPosition(std::nanf(""));
    // Setting one axis leaves the other alone, and NaN counts as 0.
    EXPECT_EQ(scroll.normalizedPosition, glm::vec2(0, 0.25f));
}

TEST(UiStateTest, CursorAndScreenStartFreshWithEveryEngine) {
    {
        TestWorld world;
        EXPECT_TRUE(Cursor::visible());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
        Cursor::SetVisible(false);
        Cursor::SetLockState(Cursor::CursorLockMode::Locked);
        // Sizes below one pixel are raised to 1, so a ratio of width to height never divides by
        // zero.
        Screen::SetSize(0, -4);
        EXPECT_EQ(Screen::width(), 1);
        EXPECT_EQ(Screen::height(), 1);
        EXPECT_FALSE(Cursor::visible());
    }
    // The first world is gone by now, as its block has ended; what it changed in the static state
    // must be back at the defaults.
    TestWorld world;
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace
}  // namespace rf::test
