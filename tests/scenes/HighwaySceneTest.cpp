/*
 * Plays the highway scene from outside: the tests press its buttons, move the clock with
 * world.Run, Step and RunUntil, and then read the race state, panels, stored coins and ad counter.
 * SetUp opens the scene before each test body, and Race() and Car() depend on that, because they
 * dereference the controller's instance and its player without a check. Some tests change the
 * controller's fields after the scene is open, so the controller must go on reading those fields
 * during the run.
 */
#include "ads/AdRequests.h"
#include "platform/audio/AudioListener.h"
#include "platform/packages/racing/RaceCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/packages/racing/RaceController.h"
#include "platform/time/Time.h"
#include "progress/SaveKeys.h"
#include "scenes/MenuReport.h"
#include "menus/MenuFixture.h"

#include <nlohmann/json.hpp>

namespace rf::test {
namespace {

class HighwaySceneTest : public MenuFixture {
protected:
    void SetUp() override { Open("HighwaySunny"); }
    static RaceController& Race() { return *RaceController::instance; }
    static RaceCar& Car() { return *Race().player; }
};

TEST_F(HighwaySceneTest, ARunEndsInTrafficAndItsResultPaysTheFlatCoinsAfterTheKitsMoney) {
    store().SetInt(keys::kTotalGolds, 50);
    store().SetInt(RaceController::kCurrencyKey, 7);
    // Nobody steers: the car meets the traffic in its lane.
    ASSERT_TRUE(world.RunUntil([] { return Race().isOver(); }, 6000));
    EXPECT_EQ(Race().state, RaceController::State::Crashed);
    EXPECT_GT(Race().score, 0);
    EXPECT_FALSE(Shown("ResultPanel"));
    EXPECT_EQ(Int(keys::kTotalGolds), 50);
    // The result screen comes one real second later, even with the game frozen.
    Time::SetTimeScale(0.f);
    world.Run(1.1f);
    EXPECT_TRUE(Shown("ResultPanel"));
    // Integer division drops the remainder: a score of 57 would add 5 and leave 12. This balance
    // and kTotalGolds are separate keys, so the flat 200 (50 to 250) must not leak into it.
    EXPECT_EQ(Int(RaceController::kCurrencyKey), 7 + Race().score / 10);
    EXPECT_EQ(Int(keys::kTotalGolds), 250);
    EXPECT_EQ(AdRequests::interstitialRequests(), 1);
    EXPECT_EQ(SceneReport()["race"], "crashed");
    EXPECT_EQ(SceneReport()["coins"], 250);
    ASSERT_TRUE(Press("MenuButton", Named("ResultPanel")));
    ASSERT_TRUE(ReachScene("MainMenu"));
}

TEST_F(HighwaySceneTest, TheEndOfTheRoadEndsARunWithTheSameFlatCoins) {
    Race().trafficCar = {};  // an empty road
    // Shortened so that the car reaches the end within the 2000 limit; with no traffic left, a
    // crash cannot end the run first.
    Race().roadLength = 60.f;
    ASSERT_TRUE(world.RunUntil([] { return Race().isOver(); }, 2000));
    EXPECT_EQ(Race().state, RaceController::State::Finished);
    world.Run(1.1f);
    // The flat reward is 200 here as well, and with nothing seeded beforehand the balance is the
    // reward alone.
    EXPECT_EQ(Int(keys::kTotalGolds), 200);
}

TEST_F(HighwaySceneTest, SteeringChangesOneLaneAPressWithinTheRoad) {
    const float start = Car().transform().position().x;
    ASSERT_TRUE(Press("SteerRight"));
    world.Run(1.f);
    // The car starts in lane 1, so one press to the right gives lane 2; the second of running lets
    // the sideways move finish before x is compared.
    EXPECT_EQ(Car().lane, 2);
    EXPECT_NEAR(Car().transform().position().x - start, Car().laneWidth, 1e-3f);
    world.input().SetAxis("Horizontal", -1.f);
    world.Step(kFrame);
    world.Step(kFrame);  // held: still one lane
    world.input().SetAxis("Horizontal", 0.f);
    world.Step(kFrame);
    EXPECT_EQ(Car().lane, 1);
    // Five calls from lane 1 would reach -4 without a lower limit; the lane must stop at 0.
    for (int i = 0; i < 5; ++i) Car().SteerLeft();
    EXPECT_EQ(Car().lane, 0);
}

TEST_F(HighwaySceneTest, TheRoadIsClosedByRailsAndGroundReachesPastEveryEdge) {
    Race().trafficCar = {};
    GameObject* left = Named("GuardRailLeft");
    GameObject* right = Named("GuardRailRight");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(Named("BarrierStart"), nullptr);
    EXPECT_NE(Named("BarrierEnd"), nullptr);
    // Steered hard against each side, the car stays between the rails.
    for (const char* button : {"SteerRight", "SteerLeft"})
        for (int press = 0; press < 8; ++press) {
            ASSERT_TRUE(Press(button));
            world.Run(0.3f);
            const float x = Car().transform().position().x;
            EXPECT_GT(x, left->transform().position().x) << button;
            EXPECT_LT(x, right->transform().position().x) << button;
        }
    // The grass runs far past the rails and both ends of the road.
    const Transform& grass = Named("Grass")->transform();
    // A scale of 1 counts as 5 units to each side of the centre, so the x scale must be at least
    // 100.
    EXPECT_GE(grass.localScale().x * 5.f, 500.f);
    EXPECT_LE(grass.position().z - grass.localScale().z * 5.f, -500.f);
    EXPECT_GE(grass.position().z + grass.localScale().z * 5.f, Race().roadLength + 500.f);
}

TEST_F(HighwaySceneTest, PauseFreezesTheRunAndItsSoundAndAsksForAnAd) {
    world.Run(1.f);
    ASSERT_TRUE(Press("PauseButton"));
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(AdRequests::interstitialRequests(), 1);
    const float z = Car().transform().position().z;
    world.Run(1.f);
    // Exact equality is intended: at time scale 0 the car may not creep at all.
    EXPECT_EQ(Car().transform().position().z, z);
    ASSERT_TRUE(Press("ResumeButton"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(AudioListener::pause());
    world.Run(0.5f);
    EXPECT_GT(Car().transform().position().z, z);
}

}  // namespace
}  // namespace rf::test
