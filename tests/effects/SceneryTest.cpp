/*
 * Runs small time-driven scene components in a simulated world and compares the transforms,
 * texture offsets, sky rotation and active flags they leave with values worked out by hand. A test
 * adds its component inside the world's Load callback, sets the fields there or just after, then
 * advances the clock with Step or Run before it looks at the result. Setting the time scale to 0
 * between runs shows which effects stand still with game time. The bounds test needs no clock: it
 * measures objects straight after the load.
 */
#include "effects/DestroyAfterSpecificTime.h"
#include "effects/DestroyDelayed.h"
#include "effects/DisableObject.h"
#include "effects/GetBounds.h"
#include "effects/MainMenuRotator.h"
#include "effects/SmoothSineMovement.h"
#include "effects/WaterMover.h"
#include "effects/WeatherFeels.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rf::test {
namespace {

// Seconds per simulated frame: 50 frames make one second, so Run(1.f, kFrame) covers 50 steps.
constexpr float kFrame = 0.02f;

class SceneryTest : public ::testing::Test {
protected:
    TestWorld world;

    // The component is made inside the load callback and handed out through a pointer. Fields a
    // test sets on the returned reference are in place before the first Step, which is when Start
    // runs.
    template <typename T>
    T& Build(const char* name = "Prop") {
        T* component = nullptr;
        world.Load("Level", [&] { component = &GameObject::Create(name).AddComponent<T>(); });
        return *component;
    }
};

TEST_F(SceneryTest, ARelativeRotationEntryTurnsBySineOfTimeEachFrame) {
    auto& sine = Build<SmoothSineMovement>();
    // With a period of 2π the factor 2π/period is 1, so the turn in one frame is plainly sin(t)
    // degrees, t counted from the component's bias.
    sine.movements.push_back({Axis::ROTATION_Y, 1.f, 2.f * std::numbers::pi_v<float>, false,
                              false, 0.f, -1.f});
    world.Step(kFrame);  // Start, and the reset that sets the time origin
    float expected = 0.f;
    for (int i = 0; i < 200; ++i) {
        const float before = sine.transform().localEulerAngles().y;
        world.Step(kFrame);
        const float now = Time::time() - sine.bias;
        expected = std::sin(now);
        // Euler angles wrap at 360, so the difference is brought back to the short way round: from
        // 359.5 to 0.4 gives -359.1, which becomes the true turn of 0.9.
        float turned = sine.transform().localEulerAngles().y - before;
        if (turned > 180.f) turned -= 360.f;
        if (turned < -180.f) turned += 360.f;
        ASSERT_NEAR(turned, expected, 1e-3f) << "frame " << i;
    }
}

TEST_F(SceneryTest, AnAbsoluteEntrySetsOneComponentFromItsStartAndADefaultOneMakesHalfWaves) {
    auto& sine = Build<SmoothSineMovement>();
    sine.transform().SetPosition({3.f, 1.f, 2.f});
    // Period 4 s, amplitude 1: the value peaks at 2π/4 ≈ 1.571 above the start.
    sine.movements.push_back({Axis::POSITION_Y, 1.f, 4.f, true, false, 0.f, 0.f});
    float highest = -10.f, lowest = 10.f;
    // 250 frames are 5 s, more than one whole period of 4 s, so both the peak at 1 s and the lower
    // half of the wave, held at the start value, are passed.
    for (int i = 0; i < 250; ++i) {
        world.Step(kFrame);
        const glm::vec3 p = sine.transform().position();
        // An exact comparison: an entry for one axis must leave the other components untouched,
        // not merely close.
        EXPECT_EQ(p.x, 3.f);
        EXPECT_EQ(p.z, 2.f);
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(highest, 1.f + std::numbers::pi_v<float> / 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(lowest, 1.f);  // never below min 0
}

TEST_F(SceneryTest, AWaveWithAPeriodOfZeroMovesNothingAndSaysSo) {
    auto& sine = Build<SmoothSineMovement>();
    sine.movements.push_back({Axis::POSITION_X, 1.f, 0.f, false, false, 0.f, -1.f});
    world.Run(0.5f, kFrame);
    // Exact equality also catches a division by the zero period, since a NaN position equals
    // nothing.
    EXPECT_EQ(sine.transform().position(), glm::vec3(0.f));
    EXPECT_TRUE(world.Logged("period of 0"));
}

TEST_F(SceneryTest, WaterHasScrolledToThreeQuartersAndAHalfAfterTenSeconds) {
    MeshRenderer* surface = nullptr;
    world.Load("Level", [&] {
        auto& water = GameObject::Create("Water");
        surface = &water.AddComponent<MeshRenderer>();
        water.AddComponent<WaterMover>();
    });
    world.Run(10.f, kFrame);
    // Read after 500 frames; the tolerance leaves room for float rounding only.
    const glm::vec2 offset = surface->material().textureOffset;
    EXPECT_NEAR(offset.x, 0.75f, 1e-3f);
    EXPECT_NEAR(offset.y, 0.5f, 1e-3f);
}

TEST_F(SceneryTest, TheSkyTurnsWithGameTimeAndTheMenuPropAtEightyOneDegreesASecond) {
    world.Load("Level", [] {
        GameObject::Create("Sky").AddComponent<WeatherFeels>().SkyMoveSpeedMultiplier = 2.f;
        GameObject::Create("Prop").AddComponent<MainMenuRotator>();
    });
    world.Run(1.f, kFrame);
    // The sky's angle follows from the clock itself, so it is checked against Time::time() and not
    // against the length of the run.
    EXPECT_NEAR(RenderSettings::skybox().GetFloat("_Rotation"), 2.f * Time::time(), 1e-4f);
    // One frame turns the prop 81 * 0.02 = 1.62 degrees, far more than the tolerance, so a single
    // frame too many or too few fails here.
    EXPECT_NEAR(GameObject::Find("Prop")->transform().localEulerAngles().z, 81.f, 0.05f);
    world.SetTimeScale(0.f);
    const float sky = RenderSettings::skybox().GetFloat("_Rotation");
    world.Run(1.f, kFrame);
    EXPECT_EQ(RenderSettings::skybox().GetFloat("_Rotation"), sky);
}

TEST_F(SceneryTest, DisableObjectHidesAgainItsFullTimeAfterEachShowing) {
    auto& hider = Build<DisableObject>();
    hider.time = 1.f;
    GameObject& object = hider.gameObject();
    world.Run(0.6f, kFrame);
    object.SetActive(false);
    object.SetActive(true);  // the first showing's call must not cut this one short
    // Now 1.3 s after the first showing but 0.7 s after the second, so the object must still be
    // visible. The next 0.4 s bring the second showing to 1.1 s, past its limit of 1 s.
    world.Run(0.7f, kFrame);
    EXPECT_TRUE(object.activeSelf());
    world.Run(0.4f, kFrame);
    EXPECT_FALSE(object.activeSelf());
    object.SetActive(true);
    world.Run(0.9f, kFrame);
    EXPECT_TRUE(object.activeSelf());
    world.Run(0.2f, kFrame);
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(SceneryTest, TimedRemovalsEndTheirObjectsInGameTime) {
    // A Ref tests false once its object is destroyed, which lets the test ask about removed
    // objects without touching a dangling pointer.
    Ref<GameObject> wreck, flash;
    world.Load("Level", [&] {
        auto& w = GameObject::Create("Wreck");
        w.AddComponent<DestroyAfterSpecificTime>().time = 2.f;
        wreck = &w;
        auto& f = GameObject::Create("Flash");
        f.AddComponent<DestroyDelayed>().destroyTime = 1.f;
        flash = &f;
    });
    world.Run(0.9f, kFrame);
    EXPECT_TRUE(wreck && flash);
    // The 3 s of paused time must not count. Game time goes 0.9, still 0.9, then 1.1 (the flash's
    // 1 s is over), then 2.1 (the wreck's 2 s is over).
    world.SetTimeScale(0.f);
    world.Run(3.f, kFrame);
    EXPECT_TRUE(wreck && flash);
    world.SetTimeScale(1.f);
    world.Run(0.2f, kFrame);
    EXPECT_TRUE(wreck);
    EXPECT_FALSE(flash);
    world.Run(1.f, kFrame);
    EXPECT_FALSE(wreck);
}

TEST_F(SceneryTest, BoundsCentreEnclosesEveryMeshAndIsTheOriginWithNone) {
    GameObject *car = nullptr, *smoke = nullptr;
    world.Load("Level", [&] {
        car = &GameObject::Create("Car");
        car->transform().SetPosition({10.f, 0.f, 0.f});
        auto& body = GameObject::Create("Body", &car->transform());
        body.AddComponent<MeshRenderer>();  // a unit cube round (10, 0, 0)
        auto& roof = GameObject::Create("Roof", &car->transform());
        roof.transform().SetLocalPosition({0.f, 3.f, 0.f});
        roof.AddComponent<MeshRenderer>();  // up to y = 3.5
        smoke = &GameObject::Create("Smoke");
        smoke->transform().SetPosition({50.f, 0.f, 0.f});
        smoke->AddComponent<ParticleSystem>();
    });
    // The body spans y from -0.5 to 0.5 and the roof from 2.5 to 3.5. Together they span -0.5 to
    // 3.5, whose middle is 1.5; averaging over more or fewer meshes is not what is measured.
    const glm::vec3 centre = GetBounds::GetBoundsCenter(*car);
    EXPECT_NEAR(centre.x, 10.f, 1e-4f);
    EXPECT_NEAR(centre.y, 1.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.f, 1e-4f);
    // The smoke stands at x = 50, so a result of zero shows that the object's own position is not
    // used as a fallback.
    EXPECT_EQ(GetBounds::GetBoundsCenter(*smoke), glm::vec3(0.f));
}

}  // namespace
}  // namespace rf::test
