#include "ads/AdRequests.h"
#include "level/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// The window going to the background during a level: the level pauses with its
// dialog, without an advertisement, and is still paused when the player comes back.
TEST(BackgroundPauseTest, LeavingTheGamePausesTheLevelWithoutAnAd) {
    TestWorld world;
    RegisterGameScenes(world.engine());
    ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
    world.Run(1.f);
    UIManager& ui = *UIManager::instance;
    const int ads = AdRequests::interstitialRequests();

    world.engine().SendApplicationPause(true);
    EXPECT_TRUE(Shown(ui.PauseDialouge));
    EXPECT_EQ(Time::timeScale(), 0.f);
    world.engine().SendApplicationPause(false);
    world.Run(0.5f);
    EXPECT_TRUE(Shown(ui.PauseDialouge));
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(AdRequests::interstitialRequests(), ads);

    // Away again while paused: nothing changes; resumed and away: paused again.
    world.engine().SendApplicationPause(true);
    world.engine().SendApplicationPause(false);
    ui.Resume();
    EXPECT_FALSE(Shown(ui.PauseDialouge));
    world.engine().SendApplicationPause(true);
    EXPECT_TRUE(Shown(ui.PauseDialouge));
    EXPECT_EQ(AdRequests::interstitialRequests(), ads);

    ui.Resume();
    ui.Pause();  // the player's own pause asks for its advertisement
    EXPECT_EQ(AdRequests::interstitialRequests(), ads + 1);
}

}  // namespace
}  // namespace rf::test
