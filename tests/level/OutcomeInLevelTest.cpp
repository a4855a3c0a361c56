#include "level/GameManager.h"
#include "level/TimerUI.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelReport.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rf::test {
namespace {

// Outcomes of the shipped level scene as a player meets them: what the dialogs show
// after a win, and why a lost level says it was lost.
class OutcomeInLevelTest : public ::testing::Test {
protected:
    TestWorld world;

    void LoadLevel() {
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
        world.Step(0.02f);
    }
};

bool Open(const Ref<GameObject>& dialog) { return dialog && dialog->activeInHierarchy(); }
UIManager& Ui() { return *UIManager::instance; }
// The enemies' pay, as a kill brings it, up to the level's target.
void ReachTheTarget() { Ui().AddToReward(Ui().totalPTS ? std::stoi(Ui().totalPTS->text) : 0); }
// The clock a few seconds from its end.
void NearlyOutOfTime() { TimerUI::instance->myTime = 3.f; }
void DestroyThePlayer() { GameManager::instance->ReducePlayerHealth(1000.f); }

struct LateLossCase {
    const char* name;
    std::function<void()> loss;
};

class WinThenLossTest : public OutcomeInLevelTest, public ::testing::WithParamInterface<LateLossCase> {};

// A loss that comes after the target was reached, during the victory sequence or once
// the win dialog is up, leaves only the win on the screen; the win is paid as ever.
TEST_P(WinThenLossTest, ShowsOnlyTheWin) {
    LoadLevel();
    ReachTheTarget();
    ASSERT_TRUE(Ui().victoryDeclared);
    const std::string clockAtVictory = TimerUI::instance->timertxt->text;
    GetParam().loss();
    bool loseSeen = false;
    for (int frame = 0; frame < 1900 && !Open(Ui().WinDialouge); ++frame) {
        world.Step(0.02f);
        loseSeen |= Open(Ui().LoseDialouge);
    }
    ASSERT_TRUE(Open(Ui().WinDialouge)) << "the win dialog comes after the victory sequence";
    EXPECT_FALSE(loseSeen);
    // The countdown stopped where it stood and the game was never frozen by it.
    EXPECT_EQ(TimerUI::instance->timertxt->text, clockAtVictory);
    EXPECT_EQ(TimerUI::instance->addd, 0);

    GetParam().loss();  // again, over the win dialog
    world.Run(4.f);
    EXPECT_TRUE(Open(Ui().WinDialouge));
    EXPECT_FALSE(Open(Ui().LoseDialouge));
    EXPECT_EQ(LevelOutcome(), "won");
    EXPECT_EQ(world.engine().store().GetInt("UnlockedLevels"), 1);
}

INSTANTIATE_TEST_SUITE_P(Level, WinThenLossTest,
                         ::testing::Values(LateLossCase{"ClockRunsOut", [] { NearlyOutOfTime(); }},
                                           // As a countdown that ran out in the same frame reports it.
                                           LateLossCase{"TimeUpReported", [] { Ui().timeover(); }},
                                           LateLossCase{"PlayerDestroyed", [] { DestroyThePlayer(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LossReasonCase {
    const char* name;
    std::function<void()> loss;
    const char* reason;
};

class LossReasonTest : public OutcomeInLevelTest, public ::testing::WithParamInterface<LossReasonCase> {};

TEST_P(LossReasonTest, TheLoseDialogSaysWhy) {
    LoadLevel();
    GetParam().loss();
    ASSERT_TRUE(world.RunUntil([] { return Open(Ui().LoseDialouge); }, 400));
    ASSERT_TRUE(Ui().LoseReason);
    EXPECT_TRUE(Ui().LoseReason->gameObject().activeInHierarchy());
    EXPECT_EQ(Ui().LoseReason->text, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Level, LossReasonTest,
    ::testing::Values(LossReasonCase{"TimeUp", [] { NearlyOutOfTime(); }, UIManager::kTimeUpReason},
                      LossReasonCase{"Destroyed", [] { DestroyThePlayer(); }, UIManager::kDestroyedReason}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rf::test
