/*
 * Checks the profile component through two copies in one scene, reading values back through its
 * methods and through the raw store keys. Both copies work on the same store, so an amount added
 * through one shows up in the other. Some setters add and others replace, which the tests tell
 * apart by calling them twice with the same value.
 */
#include "progress/playerPreferenceManagerScript.h"

#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>

namespace rf::test {
namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    TestWorld world;
    // Both point to components owned by their game objects, so a pointer must not be used once its
    // object is destroyed.
    playerPreferenceManagerScript* first = nullptr;
    playerPreferenceManagerScript* second = nullptr;

    void SetUp() override {
        world.Load("Menu", [&] {
            first = &GameObject::Create("Profile").AddComponent<playerPreferenceManagerScript>();
            second = &GameObject::Create("Profile2").AddComponent<playerPreferenceManagerScript>();
        });
    }
    KeyValueStore& store() { return world.engine().store(); }
};

TEST_F(ProfileStoreTest, TheFirstToWakeStaysRegistered) {
    EXPECT_EQ(playerPreferenceManagerScript::instance.Get(), first);
}

TEST_F(ProfileStoreTest, CoinsAddSignedAmountsWithoutRefusingDebt) {
    EXPECT_EQ(first->GetTotalGolds(), 0);
    first->SetTotalGolds(300);
    // Goes through the other copy on purpose: 300 - 500 = -200, and the first copy must see it.
    second->SetTotalGolds(-500);
    EXPECT_EQ(first->GetTotalGolds(), -200);
    EXPECT_EQ(store().GetInt("totalGolds"), -200);
}

TEST_F(ProfileStoreTest, TotalsAddAndSettingsReplace) {
    // One call raises two totals, the coins and the score.
    first->SetTotalCoins(10);
    EXPECT_EQ(store().GetInt("totalCoins"), 10);
    EXPECT_EQ(store().GetInt("totalScore"), 10);
    // This setter adds: twice 0.5 gives 1, while the music sensitivity set twice below stays at
    // 0.5.
    first->SetSlideValue(0.5f);
    first->SetSlideValue(0.5f);
    EXPECT_FLOAT_EQ(store().GetFloat("slidevalue"), 1.f);
    first->setMusicSensitivity(0.5f);
    first->setMusicSensitivity(0.5f);
    EXPECT_FLOAT_EQ(first->getMusicSensitivity(), 0.5f);
    first->SetTimesPlayed();
    first->SetTimesPlayed();
    EXPECT_EQ(first->GetTimesPLayed(), 2);
    first->setHandGunPurchase(1);
    first->setHandGunPurchase(1);
    EXPECT_EQ(store().GetInt("handGunPurchase"), 1);
}

TEST_F(ProfileStoreTest, AdditionsPastTheIntRangeWrap) {
    store().SetInt("totalGolds", INT_MAX);
    first->SetTotalGolds(1);
    EXPECT_EQ(first->GetTotalGolds(), INT_MIN);
    store().SetInt("totalScore", INT_MIN);
    first->SetTotalScore(-1);
    EXPECT_EQ(first->GetTotalScore(), INT_MAX);
}

TEST_F(ProfileStoreTest, CoinsReachTheStoreWhenTheSceneHasNoProfileStore) {
    Destroy(&first->gameObject());
    // The step lets the destruction finish, after which the registered instance reads as empty;
    // the second copy does not take its place.
    world.Step();
    EXPECT_FALSE(playerPreferenceManagerScript::instance);
    playerPreferenceManagerScript::AddGolds(40);
    EXPECT_EQ(playerPreferenceManagerScript::Golds(), 40);
    EXPECT_EQ(second->GetTotalGolds(), 40);
}

}  // namespace
}  // namespace rf::test
