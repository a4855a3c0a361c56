/*
 * Checks the rules that move the level, unlock and point counters, each test on a fresh in-memory
 * store. A test writes the counters it needs, applies one rule and reads the keys back. Several
 * also look at the rest of the store, because a rule for one mode must leave the other modes'
 * counters alone.
 */
#include "progress/ProgressRules.h"

#include "platform/store/KeyValueStore.h"
#include "progress/SaveKeys.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace rf::test {
namespace {

class ProgressRulesTest : public ::testing::Test {
protected:
    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();

    // Copies the whole store into a map, so that a comparison also catches a key that should not
    // have been written.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> all;
        for (auto& e : store->List()) all[e.key] = e.value;
        return all;
    }
};

// A mode's counters before the rule and its unlock counter afterwards. Where unlockAfter equals
// unlockCounter, the rule must change nothing.
struct UnlockCase {
    int mode;
    int levelCounter;
    int unlockCounter;
    int unlockAfter;
};

class UnlockRuleTest : public ProgressRulesTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockRuleTest, RaisesTheUnlockCounterOnlyForTheHighestUnlockedLevel) {
    const UnlockCase c = GetParam();
    store->SetInt(keys::LevelCounterKey(c.mode), c.levelCounter);
    store->SetInt(keys::UnlockCounterKey(c.mode), c.unlockCounter);
    // The return value must say whether the counter moved: level 3 with 3 unlocked gives 4 and
    // true, level 3 with 6 unlocked stays at 6 and gives false.
    EXPECT_EQ(ApplyUnlockRule(*store, c.mode), c.unlockAfter != c.unlockCounter);
    EXPECT_EQ(store->GetInt(keys::UnlockCounterKey(c.mode)), c.unlockAfter);
    // Only the mode's own unlock counter moved.
    for (int other = 0; other < 4; ++other) {
        if (other != c.mode) {
            EXPECT_FALSE(store->HasKey(keys::UnlockCounterKey(other)));
        }
    }
}

// The last row is the highest step that still unlocks, from 17 to 18; a win at 18 is covered by
// its own test below.
INSTANTIATE_TEST_SUITE_P(EveryMode, UnlockRuleTest,
                         ::testing::Values(UnlockCase{kClassicMode, 3, 3, 4},
                                           UnlockCase{kClassicMode, 3, 6, 6},
                                           UnlockCase{kTankMode, 0, 0, 1},
                                           UnlockCase{kAirMode, 4, 4, 5},
                                           UnlockCase{kAirMode, 2, 4, 4},
                                           UnlockCase{kAdvancedMode, 3, 3, 4},
                                           UnlockCase{kAdvancedMode, 3, 6, 6},
                                           UnlockCase{kClassicMode, 17, 17, 18}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) {
                             return CaseName("Mode", info.param.mode, "Level",
                                             info.param.levelCounter, "Unlocked",
                                             info.param.unlockCounter);
                         });

TEST_F(ProgressRulesTest, FreeModeAndUnknownModesUnlockAndAdvanceNothing) {
    for (int mode : {kFreeMode, 7, -1}) {
        EXPECT_FALSE(ApplyUnlockRule(*store, mode));
        EXPECT_FALSE(AdvanceLevelCounter(*store, mode));
        // The points are added even for a mode without counters, so three rounds of 50 leave 150
        // under LevelPoints.
        const WinOutcome win = ApplyWinRules(*store, mode, 0, 50);
        EXPECT_FALSE(win.unlocked);
        EXPECT_FALSE(win.hideNext);
    }
    // Three wins' points and nothing else.
    EXPECT_EQ(Snapshot(), (std::map<std::string, std::string>{{"LevelPoints", "150"}}));
}

TEST_F(ProgressRulesTest, WinAtTheLastIndexUnlocksNothingAndHidesNextWhenAnyCounterIsEighteen) {
    store->SetInt(keys::kCurrentLevel, 18);
    store->SetInt(keys::kUnlockedLevels, 18);
    // Level and unlock counter are equal here, which would raise the counter at a lower level; at
    // 18 it stays, while the 300 points still count.
    WinOutcome win = ApplyWinRules(*store, kClassicMode, 18, 300);
    EXPECT_FALSE(win.unlocked);
    EXPECT_TRUE(win.hideNext);
    EXPECT_EQ(store->GetInt(keys::kUnlockedLevels), 18);
    EXPECT_EQ(store->GetInt(keys::kLevelPoints), 300);

    // Another mode's counter at 18 hides it too, whatever the current mode holds.
    store->SetInt(keys::kCurrentLevel, 20);
    store->SetInt(keys::kCurrentLevelAir, 18);
    win = ApplyWinRules(*store, kClassicMode, 20, 0);
    EXPECT_TRUE(win.hideNext);

    // Now the counters are 20 and 17. Next is shown again, so the rule looks for exactly 18 and
    // not for 18 or more.
    store->SetInt(keys::kCurrentLevelAir, 17);
    win = ApplyWinRules(*store, kClassicMode, 20, 0);
    EXPECT_FALSE(win.hideNext);
    EXPECT_FALSE(win.unlocked);
}

TEST_F(ProgressRulesTest, LevelSelectionAndNextLevelMoveOnlyTheModesCounter) {
    // Levels are picked counting from 1 but stored counting from 0, so picking 5 stores 4.
    SelectLevel(*store, kAirMode, 5);
    EXPECT_EQ(store->GetInt(keys::kCurrentLevelAir), 4);
    EXPECT_TRUE(AdvanceLevelCounter(*store, kAirMode));
    EXPECT_EQ(store->GetInt(keys::kCurrentLevelAir), 5);
    // The air counter is the only key in the store, so neither call wrote anything for another
    // mode.
    EXPECT_EQ(Snapshot().size(), 1u);
    // With no unlock counter stored, the first level is open and the second is not.
    EXPECT_TRUE(IsLevelUnlocked(*store, kClassicMode, 0));
    EXPECT_FALSE(IsLevelUnlocked(*store, kClassicMode, 1));
}

TEST_F(ProgressRulesTest, StoredAdditionsWrapAroundInThirtyTwoBits) {
    // One past the largest int must come out as the smallest. Plain signed addition would be
    // undefined behaviour in C++, so the wrap has to be done on purpose.
    store->SetInt(keys::kLevelPoints, INT_MAX);
    EXPECT_EQ(AddToStoredInt(*store, keys::kLevelPoints, 1), INT_MIN);
    EXPECT_EQ(AddWrapping(INT_MIN, -1), INT_MAX);
}

// These strings are the keys under which purchases are saved, so a change in their spelling would
// lose track of purchases already stored. The index is written without padding: 2 gives v2, not
// v02.
TEST(SaveKeysTest, PurchaseKeysAppendTheIndexInDecimal) {
    EXPECT_EQ(keys::VehiclePurchaseKey(12), "v12");
    EXPECT_EQ(keys::VehiclePurchaseKey(2), "v2");
    EXPECT_EQ(keys::TreePurchaseKey(13), "tree13");
    EXPECT_EQ(keys::TreePurchaseKey(0), "tree0");
}

}  // namespace
}  // namespace rf::test
