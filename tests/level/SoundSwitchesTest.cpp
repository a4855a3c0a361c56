/*
 * Checks three small audio components: one that plays its source depending on a saved flag, one
 * that exempts sources from the listener's volume, and one that adds a footstep to a playing
 * source. Each test builds its own world and reads the result from the audio sources.
 */
#include "level/IgnoreAudioListener.h"
#include "level/SfxCheck.h"
#include "level/walksound.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace rf::test {
namespace {

struct SwitchCase {
    // Empty means the key is never stored, which is a different case from a stored 0.
    std::optional<int> saved;
    bool plays;
};

class SfxCheckTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SfxCheckTest, PlaysOnlyWhenTheSavedFlagIsExactlyOne) {
    TestWorld world;
    // Stored before the scene loads, because the flag is expected to have taken effect by the end
    // of the load.
    if (GetParam().saved) world.store().SetInt("SFXPlayerActive", *GetParam().saved);
    SfxCheck* check = nullptr;
    world.Load("Level", [&] {
        auto& o = GameObject::Create("Sfx");
        o.AddComponent<AudioSource>().clip = AudioClip::Make("engine", 5.f);
        check = &o.AddComponent<SfxCheck>();
    });
    ASSERT_TRUE(check->AudioPlayer);
    EXPECT_EQ(check->AudioPlayer->isPlaying(), GetParam().plays);
}

// The 2 shows that the flag is not treated as plain true or false.
INSTANTIATE_TEST_SUITE_P(Flags, SfxCheckTest,
                         ::testing::Values(SwitchCase{std::nullopt, false}, SwitchCase{0, false},
                                           SwitchCase{2, false}, SwitchCase{1, true}));

TEST(IgnoreAudioListenerTest, AnExemptSourceStaysAudibleWhenThePauseMutesTheGame) {
    TestWorld world;
    AudioSource *exempt = nullptr, *other = nullptr;
    world.Load("Level", [&] {
        exempt = &GameObject::Create("PauseMusic").AddComponent<AudioSource>();
        // A volume other than 0 or 1 shows that the source keeps its own level instead of being
        // muted or raised to full.
        exempt->volume = 0.7f;
        other = &GameObject::Create("Engine").AddComponent<AudioSource>();
        GameObject::Create("Exemptions").AddComponent<IgnoreAudioListener>().ignorelistner = {exempt};
    });
    world.Step(0.02f);
    AudioListener::SetVolume(0.f);
    EXPECT_FLOAT_EQ(exempt->effectiveVolume(), 0.7f);
    EXPECT_EQ(other->effectiveVolume(), 0.f);
    // The listener's volume is set through a static call, so it is put back to full instead of
    // being left muted.
    AudioListener::SetVolume(1.f);
}

TEST(WalkSoundTest, AFootstepPlaysOnTopOfWhatTheSourcePlays) {
    TestWorld world;
    GameObject* tree = nullptr;
    world.Load("Level", [&] {
        tree = &GameObject::Create("TreeForm");
        auto& source = tree->AddComponent<AudioSource>();
        source.clip = AudioClip::Make("rustle", 3.f);
        source.loop = true;
        tree->AddComponent<walksound>().walk = AudioClip::Make("step", 0.2f);
    });
    auto* source = tree->GetComponent<AudioSource>();
    source->Play();
    // The method is found by its name as a string, so renaming it would not fail to compile here.
    tree->SendMessage("Walk");  // as a walking animation's event calls it
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace rf::test
