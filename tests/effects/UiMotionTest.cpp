/*
 * Checks the motion of interface panels, buttons, textures, a shaken object and an aiming object
 * by stepping a simulated world and reading back positions, running tweens and materials. Panels
 * and the texture changer are built inactive, because activation is what triggers them; the test
 * sets their fields first and then shows them. The tween tests look both at the resulting
 * transform and at the tween the button's runner holds at that moment. Most expected values follow
 * from the screen size, the authored place or the frame length of 0.02 s.
 */
#include "effects/ButtonEffect.h"
#include "effects/ScreenPoint.h"
#include "effects/ShakeObject.h"
#include "effects/SpriteChanger.h"
#include "effects/UI_SlideIn.h"
#include "effects/jellyeffect.h"
#include "effects/jellyeffect_mode.h"
#include "platform/core/GameObject.h"
#include "platform/packages/tween/Tween.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"
#include "support/TestWorld.h"
#include "support/UiBuilders.h"

#include <gtest/gtest.h>

#include <map>

namespace rf::test {
namespace {

constexpr float kFrame = 0.02f;

// ---- Slide-in panels ----

struct SlideCase {
    SlideType type;
    glm::vec2 offset;  // where the panel is put when shown, from its authored place
};

// Builds a canvas with one hidden panel. The slide and rect pointers belong to the scene loaded
// last, so each Build call replaces them.
class SlideInTest : public ::testing::TestWithParam<SlideCase> {
protected:
    TestWorld world;
    UI_SlideIn* slide = nullptr;
    RectTransform* rect = nullptr;
    const glm::vec2 authored{40.f, -30.f};

    void Build(SlideType type) {
        world.Load("Menu", [&] {
            auto& canvas = MakeCanvas("Canvas", 0);
            auto& panel = MakeElement("Panel", canvas, {authored.x, authored.y, 300, 200});
            slide = &panel.AddComponent<UI_SlideIn>();
            slide->slideType = type;
            slide->transitionSpeed = 10.f;
            rect = panel.GetComponent<RectTransform>();
            // Hidden before the load ends, so that Show is the activation that places the panel
            // and starts the slide, with the type and speed already set.
            panel.SetActive(false);
        });
    }
    void Show() { slide->gameObject().SetActive(true); }
};

TEST_P(SlideInTest, IsPlacedOneScreenAwayWhenShownThenEasesBack) {
    // The expected offsets in the cases below are one screen width or height, so the size is fixed
    // before the panel is built.
    Screen::SetSize(1280, 720);
    Build(GetParam().type);
    Show();
    // Checked before any step: activation itself moves the panel, so no frame shows it at its
    // authored place. From the bottom, (40, -30) becomes (40, -750).
    EXPECT_EQ(rect->anchoredPosition, authored + GetParam().offset);
    world.Step(kFrame);
    world.Step(kFrame);  // the start delay of 0 ends at the first frame's routine pass
    const float firstGap = glm::length(rect->anchoredPosition - authored);
    EXPECT_LT(firstGap, glm::length(GetParam().offset));
    // The tolerance of one unit allows for easing that closes in on its goal without landing on it
    // exactly.
    world.Run(5.f, kFrame);
    EXPECT_LT(glm::length(rect->anchoredPosition - authored), 1.f);
}

std::string SideName(const ::testing::TestParamInfo<SlideCase>& info) {
    // Indexed by the enum's numeric value, so the names must stay in the order of SlideType and a
    // new side needs its name here.
    constexpr const char* kSides[] = {"FromBottom", "FromTop", "FromLeft", "FromRight"};
    return kSides[static_cast<int>(info.param.type)];
}

INSTANTIATE_TEST_SUITE_P(Sides, SlideInTest,
                         ::testing::Values(SlideCase{SlideType::FromBottom, {0.f, -720.f}},
                                           SlideCase{SlideType::FromTop, {0.f, 720.f}},
                                           SlideCase{SlideType::FromLeft, {-1280.f, 0.f}},
                                           SlideCase{SlideType::FromRight, {1280.f, 0.f}}),
                         SideName);

// Reuses the panel builder without parameters. These tests are TEST_F, so GetParam has no value
// and must not be called; each test passes its side to Build.
class SlideInBehaviourTest : public SlideInTest {};

TEST_F(SlideInBehaviourTest, RunsWhileTheGameIsPaused) {
    Build(SlideType::FromLeft);
    // Game time stands still before the panel is shown, so it can arrive only if the slide runs on
    // unscaled time.
    world.SetTimeScale(0.f);
    Show();
    world.Run(5.f, kFrame);
    EXPECT_LT(glm::length(rect->anchoredPosition - authored), 1.f);
}

TEST_F(SlideInBehaviourTest, WaitsItsStartDelayInRealTime) {
    Build(SlideType::FromBottom);
    slide->startDelay = 0.5f;
    world.SetTimeScale(0.f);
    Show();
    world.Run(0.4f, kFrame);
    // After 0.4 s of the 0.5 s delay the panel still sits exactly one screen below its place. At
    // 0.6 s it must have started to rise.
    EXPECT_EQ(rect->anchoredPosition.y, authored.y - 720.f);
    world.Run(0.2f, kFrame);
    EXPECT_GT(rect->anchoredPosition.y, authored.y - 720.f);
}

TEST_F(SlideInBehaviourTest, CloseWindowSendsAVerticalPanelUpAndLeavesAHorizontalOneBe) {
    Build(SlideType::FromLeft);
    Show();
    world.Run(5.f, kFrame);
    const glm::vec2 settled = rect->anchoredPosition;
    slide->CloseWindow();
    world.Run(2.f, kFrame);
    // Closing must leave y exactly as it was. The x check is looser because the opening slide may
    // still be easing over its last fraction.
    EXPECT_EQ(rect->anchoredPosition.y, settled.y);
    EXPECT_NEAR(rect->anchoredPosition.x, settled.x, 0.01f);

    // Loads a second scene into the same world; slide and rect now point to the new panel, while
    // settled was a copy of the old one's position.
    Build(SlideType::FromBottom);
    Show();
    world.Run(5.f, kFrame);
    slide->CloseWindow();
    world.Run(5.f, kFrame);
    // The closing goal is an absolute anchored y of 1.25 * 720 = 900. Measured from the authored y
    // of -30 it would have been 870, well outside the tolerance.
    EXPECT_NEAR(rect->anchoredPosition.y, 1.25f * 720.f, 1.f);
}

TEST_F(SlideInBehaviourTest, HidingStopsItWhereItIsAndShowingOffsetsFromThere) {
    Build(SlideType::FromRight);
    Show();
    world.Step(kFrame);
    const float reached = rect->anchoredPosition.x;
    slide->gameObject().SetActive(false);
    world.Run(1.f, kFrame);
    EXPECT_EQ(rect->anchoredPosition.x, reached);
    Show();
    // The offset is added to the current place, not the authored one. A panel hidden at x = 1300
    // would start again at 2580, not at 1320.
    EXPECT_EQ(rect->anchoredPosition.x, reached + 1280.f);
}

// ---- Tween-driven buttons ----

class TweenEffectTest : public ::testing::Test {
protected:
    TestWorld world;
    GameObject* button = nullptr;

    template <typename T>
    T& Build() {
        T* effect = nullptr;
        world.Load("Menu", [&] {
            button = &GameObject::Create("Button");
            effect = &button->AddComponent<T>();
        });
        return *effect;
    }
    // Gives null while the button has no TweenRunner: Build adds only the effect, so the runner is
    // looked up afresh on each call.
    const TweenRun* Running(TweenKind kind) const {
        auto* runner = button->GetComponent<TweenRunner>();
        return runner ? runner->Running(kind) : nullptr;
    }
};

TEST_F(TweenEffectTest, ARockingButtonSwingsBetweenPlusAndMinusFiveDegrees) {
    Build<ButtonEffect>();
    world.Step(kFrame);
    const TweenRun* run = Running(TweenKind::Rotate);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->loop, LoopType::pingPong);
    float lowest = 180.f, highest = -180.f;
    // Two seconds of frames, enough for the swing to reach both ends; the tight tolerance means it
    // must neither stop short nor overshoot.
    for (int i = 0; i < 100; ++i) {
        world.Step(kFrame);
        float z = button->transform().localEulerAngles().z;
        // Euler angles come back as 0 to 360, so a tilt of -5 reads as 355 and is shifted down
        // before the extremes are taken.
        if (z > 180.f) z -= 360.f;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    EXPECT_NEAR(lowest, -5.f, 0.01f);
    EXPECT_NEAR(highest, 5.f, 0.01f);
}

// One kind of jelly button: mode picks the component, and the scales and the times in seconds are
// those of its first and second tween.
struct JellyCase {
    const char* name;
    bool mode;
    glm::vec2 first, second;
    float firstTime, secondTime;
};

class JellyTest : public TweenEffectTest, public ::testing::WithParamInterface<JellyCase> {};

TEST_P(JellyTest, SquashesThenPulsesBetweenItsTwoScalesForEver) {
    const JellyCase& c = GetParam();
    // Ten seconds outlast the whole test, which runs for about 5.4 s, so the delay cannot be what
    // starts the second phase.
    if (c.mode) Build<jellyeffect_mode>().delayTime = 10.f;
    else Build<jellyeffect>().delayTime = 10.f;
    world.Step(kFrame);
    const TweenRun* first = Running(TweenKind::Scale);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(glm::vec2(first->to), c.first);
    EXPECT_FLOAT_EQ(first->time, c.firstTime);
    EXPECT_EQ(first->ease, EaseType::easeOutElastic);

    // The first run's end starts the second phase, long before the delay would.
    world.Run(c.firstTime + 0.1f, kFrame);
    // Fetched again because the first run has ended by now; the earlier pointer must not be read
    // past this point.
    const TweenRun* second = Running(TweenKind::Scale);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(glm::vec2(second->to), c.second);
    EXPECT_FLOAT_EQ(second->time, c.secondTime);
    EXPECT_EQ(second->loop, LoopType::pingPong);
    // With no completion callback the ping-pong tween hands over to nothing and simply keeps
    // looping, as the check after 5 more seconds confirms.
    EXPECT_TRUE(second->oncomplete.empty());
    world.Run(5.f, kFrame);
    EXPECT_NE(Running(TweenKind::Scale), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JellyTest,
    ::testing::Values(JellyCase{"jellyeffect", false, {0.9f, 1.f}, {1.f, 0.9f}, 0.3f, 0.8f},
                      JellyCase{"jellyeffect_mode", true, {0.7f, 0.8f}, {0.8f, 0.7f}, 0.3f, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Random textures ----

TEST(SpriteChangerTest, ShowsEveryTextureOncePerCycleAndNeverTwiceInARow) {
    // The picks are random, so twenty seeds are tried; a single one could satisfy the rules by
    // luck.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TestWorld world(seed);
        SpriteChanger* changer = nullptr;
        world.Load("Menu", [&] {
            auto& prop = GameObject::Create("Prop");
            changer = &prop.AddComponent<SpriteChanger>();
            changer->sprites = {"t0", "t1", "t2"};
            changer->mat = &prop.AddComponent<MeshRenderer>();
            prop.SetActive(false);
        });
        std::vector<std::string> shown;
        // Six showings are two full cycles of the three textures, so each must turn up exactly
        // twice. The seam between the cycles, from the third to the fourth, is where a repeat
        // could slip in.
        for (int i = 0; i < 6; ++i) {
            changer->gameObject().SetActive(true);
            shown.push_back(changer->mat->material().texture);
            changer->gameObject().SetActive(false);
        }
        std::map<std::string, int> uses;
        for (const auto& t : shown) ++uses[t];
        EXPECT_EQ(uses, (std::map<std::string, int>{{"t0", 2}, {"t1", 2}, {"t2", 2}})) << seed;
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << seed;
        // The list's first texture is never the opening pick. An even choice among three would
        // avoid it for all twenty seeds with a chance of only (2/3)^20, about 0.0003.
        EXPECT_NE(shown.front(), "t0") << seed;
    }
}

TEST(SpriteChangerTest, WithOneTextureKeepsItAndSaysWhatIsMissing) {
    TestWorld world;
    SpriteChanger* changer = nullptr;
    world.Load("Menu", [&] {
        auto& prop = GameObject::Create("Prop");
        changer = &prop.AddComponent<SpriteChanger>();
        changer->sprites = {"only"};
        changer->mat = &prop.AddComponent<MeshRenderer>();
    });
    // With a single texture the rule against repeats cannot be met, so the call must keep it and
    // log a message.
    changer->SelectRandomEffect();
    EXPECT_EQ(changer->mat->material().texture, "only");
    EXPECT_TRUE(world.Logged("needs two textures"));
}

// ---- Shake ----

TEST(ShakeObjectTest, ShakeStepsStayWithinThePowerAndAddUpForItsDuration) {
    TestWorld world;
    ShakeObject* shake = nullptr;
    world.Load("Level", [&] { shake = &GameObject::Create("Camera").AddComponent<ShakeObject>(); });
    world.Step(kFrame);
    // Power 0.5 for 1 s. The power limits each frame's step, not the distance from the start, so
    // the steps may add up to more than 0.5.
    shake->ShakeCamera(0.5f, 1.f);
    glm::vec3 previous = shake->transform().position();
    int moving = 0;
    // 80 frames are 1.6 s, so the loop also covers the time after the shake, when the steps must
    // be zero.
    for (int i = 0; i < 80; ++i) {
        world.Step(kFrame);
        const glm::vec3 now = shake->transform().position();
        const glm::vec3 step = now - previous;
        EXPECT_EQ(step.z, 0.f);
        EXPECT_LE(glm::length(glm::vec2(step)), 0.5f + 1e-5f);
        moving += step != glm::vec3(0.f);
        previous = now;
    }
    EXPECT_GE(moving, 50);  // one second of 0.02 s frames, give or take the last
    EXPECT_LE(moving, 52);
    // Not put back: it stays where the last step left it.
    EXPECT_NE(shake->transform().position(), glm::vec3(0.f));
}

// ---- Screen-centre aim ----

TEST(ScreenPointTest, FacesTheSurfaceUnderTheScreenCentreAndKeepsItsTurnOverNothing) {
    TestWorld world;
    GameObject* aimer = nullptr;
    GameObject* wall = nullptr;
    world.Load("Level", [&] {
        auto& camera = GameObject::Create("Camera");
        camera.AddComponent<Camera>();  // looks along +Z
        wall = &GameObject::Create("Wall");
        wall->AddComponent<BoxCollider>().SetSize({20.f, 20.f, 1.f});
        wall->transform().SetPosition({0.f, 0.f, 30.f});
        aimer = &GameObject::Create("Gun");
        aimer->transform().SetPosition({5.f, 0.f, 0.f});
        aimer->AddComponent<ScreenPoint>();
    });
    world.Step(kFrame);
    world.Step(kFrame);
    // The wall is 1 thick and centred at z = 30, so the ray from the screen centre meets its near
    // face at 29.5. Seen from x = 5 that is about 9.6 degrees off straight ahead, so a gun that
    // never turned would fail.
    const glm::vec3 toHit = glm::normalize(glm::vec3(0.f, 0.f, 29.5f) - glm::vec3(5.f, 0.f, 0.f));
    EXPECT_NEAR(glm::dot(aimer->transform().forward(), toHit), 1.f, 1e-3f);

    wall->SetActive(false);
    // The identity rotation (w comes first) faces +Z. With the wall gone the ray hits nothing, and
    // the gun must keep this turn and not its former aim.
    aimer->transform().SetRotation(glm::quat(1, 0, 0, 0));
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_NEAR(glm::dot(aimer->transform().forward(), glm::vec3(0, 0, 1)), 1.f, 1e-5f);
}

}  // namespace
}  // namespace rf::test
