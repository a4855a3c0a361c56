#include "support/TestWorld.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// The harness itself: what a test feeds in reaches the game, what the game does out
// of it is on record.
TEST(TestWorldTest, FeedsInputAndRecordsWhatTheGameDid) {
    TestWorld world;
    AudioSource* source = nullptr;
    world.Load("Hall", [&] { source = &GameObject::Create("Speaker").AddComponent<AudioSource>(); });
    world.input().Tap("FireMissile");
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("FireMissile"));
    world.Step();
    EXPECT_FALSE(Input::GetButton("FireMissile"));
    source->PlayOneShot(AudioClip::Make("explosion"));
    Device::ShowToast("hello", false);
    Device::OpenURL("https://example.org");
    ASSERT_EQ(world.plays().size(), 1u);
    EXPECT_EQ(world.plays()[0].clip, "explosion");
    // No browser opens in a test: the address shows in a toast after "hello".
    ASSERT_EQ(world.toasts().size(), 2u);
    EXPECT_EQ(world.toasts()[1].message, "https://example.org");
    EXPECT_EQ(world.openedAddresses().size(), 1u);
    world.store().SetInt("k", 3);
    EXPECT_EQ(world.engine().store().GetInt("k"), 3);
}

}  // namespace
}  // namespace rf::test
