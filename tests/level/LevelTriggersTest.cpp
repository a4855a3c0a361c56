/*
 * Drives a level's trigger volumes, minimap marker, cooldown overlay and level-complete screen by
 * hand and checks what each leaves switched on or off. The volume tests call OnTriggerEnter and
 * OnTriggerExit directly, so no overlap has to be simulated. The other tests work through
 * SetActive: an object is wired first and then activated, and the outcome is read from the object
 * or its children. Only the barrier and cooldown tests need frames to pass after that.
 */
#include "level/Checkpoint.h"
#include "level/EnteringDanceArea.h"
#include "level/Hide_Minimap_Item.h"
#include "level/LevelFixture.h"
#include "level/OutOfPlay.h"
#include "level/PowerFiller.h"
#include "level/levelcompleteenemyhide.h"
#include "level/oneneblecomplete.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

constexpr float kFrame = 0.02f;

// ---- Trigger volumes ----

// One of each volume, and visitors with each tag the volumes tell apart.
class VolumeTest : public ::testing::Test {
protected:
    // The raw pointers below refer to objects created while this world loads its scene. SetUp
    // fills them before each test, and nothing here deletes them.
    TestWorld world;
    Checkpoint* checkpoint = nullptr;
    OutOfPlay* outOfPlay = nullptr;
    EnteringDanceArea* dance = nullptr;
    levelcompleteenemyhide* barrier = nullptr;
    AudioSource *danceMusic = nullptr, *levelMusic = nullptr;
    int checkpointCalls = 0;

    void SetUp() override {
        world.Load("Level", [this] {
            checkpoint = &GameObject::Create("Checkpoint").AddComponent<Checkpoint>();
            checkpoint->CheckpointActivated = [this] { ++checkpointCalls; };
            outOfPlay = &GameObject::Create("PlayArea").AddComponent<OutOfPlay>();
            auto& area = GameObject::Create("DanceArea");
            dance = &area.AddComponent<EnteringDanceArea>();
            danceMusic = &GameObject::Create("DanceMusic").AddComponent<AudioSource>();
            // The two sources start in opposite states, dance music off and level music on, so a
            // switch in either direction shows up. If both started alike, an area that did nothing
            // could pass half of the checks.
            danceMusic->SetEnabled(false);
            levelMusic = &GameObject::Create("LevelMusic").AddComponent<AudioSource>();
            dance->dancesound = danceMusic;
            dance->gameplaysound = levelMusic;
            barrier = &GameObject::Create("Barrier").AddComponent<levelcompleteenemyhide>();
        });
    }
    static Collider& Visitor(const char* tag) {
        auto& o = GameObject::Create(std::string("Visitor_") + tag);
        o.tag = tag;
        return o.AddComponent<BoxCollider>();
    }
    // The play area gets both calls because its flag changes on exit, not on entry. The barrier
    // comes last, being the volume that may deactivate the visitor.
    void VisitAll(Collider& c) {
        checkpoint->OnTriggerEnter(c);
        outOfPlay->OnTriggerEnter(c);
        outOfPlay->OnTriggerExit(c);
        dance->OnTriggerEnter(c);
        barrier->OnTriggerEnter(c);
    }
};

TEST_F(VolumeTest, AColliderWithoutAListedTagChangesNothingButTheCheckpointLog) {
    // Five tags, one visit each, which is where both fives expected below come from. Adding a tag
    // here means raising those two counts.
    for (const char* tag : {"Untagged", "TrafficCar", "Bullet", "Vehicle", "head"}) {
        Collider& visitor = Visitor(tag);
        VisitAll(visitor);
        EXPECT_FALSE(outOfPlay->once) << tag;
        EXPECT_FALSE(danceMusic->enabled()) << tag;
        EXPECT_TRUE(levelMusic->enabled()) << tag;
        EXPECT_TRUE(visitor.gameObject().activeSelf()) << tag;
    }
    // Anything at all passes a checkpoint.
    EXPECT_EQ(checkpointCalls, 5);
    int lines = 0;
    // The comparison yields 0 or 1, so the sum counts the log lines whose whole text is
    // "Activate". Other log output does not disturb it.
    for (const auto& line : world.logs()) lines += line.text == "Activate";
    EXPECT_EQ(lines, 5);
}

TEST_F(VolumeTest, ThePlayerSwitchesTheMusicAndIsRememberedLeavingThePlayArea) {
    Collider& player = Visitor("Player");
    dance->OnTriggerEnter(player);
    EXPECT_TRUE(danceMusic->enabled());
    EXPECT_FALSE(levelMusic->enabled());
    dance->OnTriggerExit(player);
    EXPECT_FALSE(danceMusic->enabled());
    EXPECT_TRUE(levelMusic->enabled());

    // Entering must leave the flag false; only the exit after it may set it. Checking between the
    // two calls shows which one did.
    outOfPlay->OnTriggerEnter(player);
    EXPECT_FALSE(outOfPlay->once);
    outOfPlay->OnTriggerExit(player);
    EXPECT_TRUE(outOfPlay->once);
    EXPECT_TRUE(player.gameObject().activeSelf());  // the barrier is for enemies only
    barrier->OnTriggerEnter(player);
    EXPECT_TRUE(player.gameObject().activeSelf());
}

TEST_F(VolumeTest, TheBarrierHidesEnemiesAndTheirShotsWithoutDestroyingThem) {
    for (const char* tag : {"Enemy", "FlyingBullet"}) {
        Collider& visitor = Visitor(tag);
        // The reference is tested after a full frame, so a destruction carried out during that
        // frame would be noticed too. The ASSERT also has to come before the object is
        // dereferenced.
        Ref<GameObject> object = &visitor.gameObject();
        barrier->OnTriggerEnter(visitor);
        world.Step(kFrame);
        ASSERT_TRUE(object) << tag;
        EXPECT_FALSE(object->activeSelf()) << tag;
    }
}

// ---- Minimap markers ----

TEST(HideMinimapItemTest, TheMarkerFollowsItsObject) {
    TestWorld world;
    MiniMapMarker* marker = nullptr;
    world.Load("Level", [&] {
        auto& pickup = GameObject::Create("Pickup");
        marker = &pickup.AddComponent<MiniMapMarker>();
        pickup.AddComponent<Hide_Minimap_Item>();
    });
    EXPECT_TRUE(marker->IsShown());
    marker->gameObject().SetActive(false);
    marker->gameObject().SetActive(true);
    EXPECT_TRUE(marker->IsShown());
    // The marker is hidden first, so the last check can pass only if reactivating the object
    // brings it back. The earlier off-and-on started from a shown marker.
    marker->Hide();
    marker->gameObject().SetActive(false);
    marker->gameObject().SetActive(true);  // showing the object shows its marker again
    EXPECT_TRUE(marker->IsShown());
}

// ---- Cooldown overlay ----

class PowerFillerTest : public ::testing::Test {
protected:
    TestWorld world;
    PowerFiller* filler = nullptr;
    Image* overlay = nullptr;

    void SetUp() override {
        world.Load("Level", [this] {
            auto& o = GameObject::Create("Cooldown");
            overlay = &o.AddComponent<Image>();
            filler = &o.AddComponent<PowerFiller>();
            filler->cooldown = overlay;
            // Deactivated while the scene is still loading, so that the cooldown begins with the
            // activation below, when its overlay is assigned and no time has been counted.
            o.SetActive(false);
        });
        filler->gameObject().SetActive(true);
    }
};

TEST_F(PowerFillerTest, DrainsHalfwayInFifteenSecondsAndHidesWhenEmpty) {
    EXPECT_EQ(overlay->fillAmount(), 1.f);
    // Half gone after 15 s means 30 s for a full drain. One 0.02 s frame removes about 0.0007 of
    // the fill, so the tolerance of 0.002 allows for roughly three frames.
    world.Run(15.f, kFrame);
    EXPECT_NEAR(overlay->fillAmount(), 0.5f, 0.002f);
    // This reaches 29.9 s, five frames short of empty, and the next run reaches 30.1 s, five
    // frames past it. The margins keep rounding in the summed frame times from deciding the
    // result.
    world.Run(14.9f, kFrame);
    EXPECT_TRUE(filler->gameObject().activeSelf());
    world.Run(0.2f, kFrame);
    EXPECT_FALSE(filler->gameObject().activeSelf());
    EXPECT_FALSE(filler->coolingDown);
    EXPECT_EQ(overlay->fillAmount(), 0.f);

    filler->gameObject().SetActive(true);  // a new cooldown starts from full
    EXPECT_EQ(overlay->fillAmount(), 1.f);
    EXPECT_TRUE(filler->coolingDown);
}

TEST_F(PowerFillerTest, StandsStillWhileTheGameIsPaused) {
    world.Run(6.f, kFrame);
    const float before = overlay->fillAmount();
    world.SetTimeScale(0.f);
    // Sixty seconds would empty the overlay twice over if it followed real time. The fill is
    // compared exactly, since a paused cooldown must not move even slightly.
    world.Run(60.f, kFrame);
    EXPECT_EQ(overlay->fillAmount(), before);
    EXPECT_TRUE(filler->gameObject().activeSelf());
}

// ---- The level-complete screen's choice ----

struct CompleteCase {
    int levelIndex;
    int rateus;
    // Expected visibility of the four panels once the screen has been activated.
    bool nativeAd, rateOffer, bonus, completePanel;
};

class LevelCompleteChoiceTest : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(LevelCompleteChoiceTest, ShowsWhatTheLevelAndTheRatingCallFor) {
    const CompleteCase& c = GetParam();
    LevelRig rig;
    rig.SetKeys({{"CurrentLevel", c.levelIndex}, {"rateus", c.rateus}});
    rig.Start();
    auto& screen = GameObject::Create("LevelComplete");
    // Kept inactive until the panels are assigned, because the choice is made when the screen is
    // activated.
    screen.SetActive(false);
    auto& choice = screen.AddComponent<oneneblecomplete>();
    // The panels are children of the screen, but the checks read activeSelf, which gives each
    // panel's own switch whatever state its parent is in.
    auto panel = [&](const char* name, bool shown) {
        auto& o = GameObject::Create(name, &screen.transform());
        o.SetActive(shown);
        return &o;
    };
    // The slot starts shown, as a designer leaves it, so hiding it is seen.
    choice.nativead = panel("NativeAd", true);
    choice.rateus = panel("RateUs", false);
    choice.bonus = panel("Bonus", false);
    choice.completepanel = panel("Complete", true);
    screen.SetActive(true);

    EXPECT_EQ(choice.levelno, c.levelIndex);
    EXPECT_EQ(choice.nativead->activeSelf(), c.nativeAd);
    EXPECT_EQ(choice.rateus->activeSelf(), c.rateOffer);
    EXPECT_EQ(choice.bonus->activeSelf(), c.bonus);
    EXPECT_EQ(choice.completepanel->activeSelf(), c.completePanel);
}

// With a rating of 0 the offer appears at indices 2, 5 and 9 but not at 0 or 4, and the native ad
// stays hidden. A non-zero rating, 1 or 7 here, shows the ad and no offer. Index 0 swaps the
// complete panel for the bonus whatever the rating: {0, 1} shows ad and bonus together.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndRatings, LevelCompleteChoiceTest,
    ::testing::Values(
        //            level rateus native rate  bonus complete
        CompleteCase{5, 0, false, true, false, true}, CompleteCase{5, 1, true, false, false, true},
        CompleteCase{2, 0, false, true, false, true}, CompleteCase{9, 0, false, true, false, true},
        CompleteCase{4, 0, false, false, false, true}, CompleteCase{0, 0, false, false, true, false},
        CompleteCase{0, 1, true, false, true, false}, CompleteCase{9, 7, true, false, false, true}));

}  // namespace
}  // namespace rf::test
