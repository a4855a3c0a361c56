/*
 * Steps score counters, the level-up panel and the reward canvas through simulated time and checks
 * their texts, sounds and callbacks. The counter's text is its display and, when it is enabled,
 * also the source of its target, so most counter tests load with "x", which starts nothing, and
 * then start a count themselves. A count takes about half a second, and the run lengths are chosen
 * to stop just before or after that.
 */
#include "level/CounnterEffect.h"
#include "level/LevelFixture.h"
#include "level/LevelUp.h"
#include "level/RewardClaimCanvas.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

constexpr float kFrame = 0.02f;

class CounterTest : public ::testing::Test {
protected:
    TestWorld world;
    CounnterEffect* counter = nullptr;
    Text* text = nullptr;
    AudioSource* tick = nullptr;
    int completions = 0;

    // A counter whose text shows `shown` when it is enabled with the scene.
    void Build(std::string shown = "x") {
        world.Load("Results", [&] {
            auto& o = GameObject::Create("Score");
            text = &o.AddComponent<Text>();
            // Filled in during the load, because the counter reads this text when it is enabled.
            text->text = shown;
            tick = &o.AddComponent<AudioSource>();
            tick->clip = AudioClip::Make("tick", 0.1f);
            // The clip lasts only 0.1 s, so it must loop to sound throughout a count. Its silence
            // at the end then shows that the counter stopped it.
            tick->loop = true;
            counter = &o.AddComponent<CounnterEffect>();
            counter->onCounterComplete.push_back([this] { ++completions; });
        });
    }
    // Throws if the text does not start with a number, so "x" must be replaced first. It would
    // read "12 coins" as 12, which is why that test compares the raw text.
    int Shown() const { return std::stoi(text->text); }
};

TEST_F(CounterTest, CountsUpWithoutOvershootingEndsExactlyAndNotifiesOnce) {
    Build();
    counter->StartCounnterEffect(500);
    EXPECT_EQ(text->text, "0");
    EXPECT_TRUE(tick->isPlaying());
    int previous = 0;
    // 24 frames make 0.48 s, just short of the end. The 0.1 s run after the loop carries the count
    // past it.
    for (int i = 0; i < 24; ++i) {
        world.Step(kFrame);
        EXPECT_GE(Shown(), previous);
        EXPECT_LT(Shown(), 500) << "frame " << i;
        previous = Shown();
    }
    EXPECT_EQ(completions, 0);
    world.Run(0.1f, kFrame);
    EXPECT_EQ(text->text, "500");
    EXPECT_EQ(counter->score, 500);
    EXPECT_FALSE(tick->isPlaying());
    // A further second gives a repeated notification time to appear.
    world.Run(1.f, kFrame);
    EXPECT_EQ(completions, 1);
}

TEST_F(CounterTest, ACountStartedMidwayTakesOverFromTheShownValueAndTheFirstStaysSilent) {
    Build();
    counter->StartCounnterEffect(1000);
    world.Run(0.2f, kFrame);
    const int reached = Shown();
    ASSERT_GT(reached, 0);
    // Neither the interrupted count nor this one may notify, so the single completion at the end
    // belongs to the count to 2000. That count must also go on from the reached value instead of
    // restarting at 0.
    counter->StartCounnterEffect(reached);  // on the spot: no change at all
    counter->StartCounnterEffect(2000);
    EXPECT_EQ(Shown(), reached);
    world.Run(1.f, kFrame);
    EXPECT_EQ(text->text, "2000");
    EXPECT_EQ(completions, 1);
}

TEST_F(CounterTest, CountsInRealTimeWhileTheGameIsPaused) {
    Build();
    world.SetTimeScale(0.f);
    counter->StartCounnterEffect(300);
    // 27 frames of unscaled time. With the time scale at 0, a counter using scaled time would
    // still show 0.
    world.Run(0.54f, kFrame);
    EXPECT_EQ(text->text, "300");
    EXPECT_EQ(completions, 1);
}

TEST_F(CounterTest, CountsDownToALowerNumber) {
    Build();
    // The count starts from the score, not from the text, which still reads "x" here.
    counter->score = 90;
    counter->StartCounnterEffect(10);
    EXPECT_EQ(text->text, "90");
    int previous = 90;
    for (int i = 0; i < 30; ++i) {
        world.Step(kFrame);
        EXPECT_LE(Shown(), previous);
        EXPECT_GE(Shown(), 10);
        previous = Shown();
    }
    EXPECT_EQ(text->text, "10");
}

TEST_F(CounterTest, EnablingCountsToTheNumberItsTextShows) {
    Build("250");
    EXPECT_EQ(text->text, "0");
    world.Run(0.6f, kFrame);
    EXPECT_EQ(text->text, "250");
    EXPECT_EQ(completions, 1);
}

// Leading digits are not enough: the whole text must be a number, or it is left untouched.
TEST_F(CounterTest, EnablingWithATextThatIsNoNumberStartsNothing) {
    Build("12 coins");
    world.Run(0.6f, kFrame);
    EXPECT_EQ(text->text, "12 coins");
    EXPECT_EQ(completions, 0);
}

TEST_F(CounterTest, TheFinalScoreSlowsDownNearItsTargetAndNotifiesNobody) {
    Build();
    text->text = "0";
    // Run directly as a coroutine, without StartCounnterEffect, and expected to finish without
    // calling the completion list.
    counter->StartCoroutine(counter->AnimateFinalScore(1000));
    world.Run(0.1f, kFrame);
    const int early = Shown();
    world.Run(0.3f, kFrame);
    EXPECT_GT(Shown(), early);
    EXPECT_LE(Shown(), 1000);
    world.Run(0.3f, kFrame);
    EXPECT_EQ(text->text, "1000");
    EXPECT_EQ(completions, 0);
}

// Stored index 4 is level 5, so the text goes from "5" to "6". The checks fall at 1 s, before the
// change, at 2.1 s, when the badge is up, and at 2.7 s, when the half-second count is over.
TEST(LevelUpTest, ShowsTheLevelPlayedAndTwoSecondsLaterCountsToTheNextOne) {
    LevelRig rig;
    rig.SetKeys({{"CurrentLevel", 4}});
    rig.Start();
    auto& panel = GameObject::Create("LevelUpPanel");
    panel.SetActive(false);
    auto& levelUp = panel.AddComponent<LevelUp>();
    levelUp.levelup = &GameObject::Create("Badge", &panel.transform());
    levelUp.levelup->SetActive(false);
    auto& number = GameObject::Create("Number", &panel.transform());
    levelUp.leveluptext = &number.AddComponent<Text>();
    number.AddComponent<CounnterEffect>();

    panel.SetActive(true);
    EXPECT_EQ(levelUp.levelno, 5);
    rig.Run(1.f);
    EXPECT_EQ(levelUp.leveluptext->text, "5");
    EXPECT_FALSE(levelUp.levelup->activeSelf());
    rig.Run(1.1f);
    EXPECT_TRUE(levelUp.levelup->activeSelf());
    rig.Run(0.6f);
    EXPECT_EQ(levelUp.leveluptext->text, "6");
}

TEST(RewardClaimCanvasTest, HidesThePanelsAndLeavesTheMusicAtFourTenthsWhenClosed) {
    // The starting volumes lie below, at and above the closing volume. Opening sets 0.15 even from
    // 0.1, and closing gives 0.4 instead of restoring the earlier volume.
    for (float before : {0.1f, 0.4f, 1.f}) {
        TestWorld world;
        RewardClaimCanvas* reward = nullptr;
        GameObject* menu = nullptr;
        AudioSource* music = nullptr;
        world.Load("MainMenu", [&] {
            menu = &GameObject::Create("MenuPanel");
            music = &GameObject::Create("Music").AddComponent<AudioSource>();
            music->volume = before;
            auto& panel = GameObject::Create("RewardPanel");
            reward = &panel.AddComponent<RewardClaimCanvas>();
            reward->hidecanvas = {menu};
            reward->mainmenuBG = music;
            panel.SetActive(false);
        });
        reward->gameObject().SetActive(true);
        EXPECT_FALSE(menu->activeSelf());
        EXPECT_FLOAT_EQ(music->volume, 0.15f);
        reward->gameObject().SetActive(false);
        EXPECT_TRUE(menu->activeSelf());
        EXPECT_FLOAT_EQ(music->volume, 0.4f) << before;
    }
}

}  // namespace
}  // namespace rf::test
