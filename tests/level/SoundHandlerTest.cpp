/*
 * Plays voice-overs through a started level and checks, from the recorded plays and the log, which
 * clips can be heard.
 */
#include "level/SoundHandler.h"

#include "level/LevelFixture.h"
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <set>

namespace rf::test {
namespace {

TEST(SoundHandlerTest, NeverPlaysTheLastVoiceOver) {
    LevelRig rig;
    rig.Start();
    // Many plays give each eligible clip a chance to turn up; the set drops repeats.
    for (int i = 0; i < 100; ++i) rig.voice->PlayVoiceOverSound();
    std::set<std::string> played;
    for (const auto& play : Audio::plays())
        if (play.object == "VoiceOver") {
            EXPECT_TRUE(play.oneShot);
            played.insert(play.clip);
        }
    // Equality works both ways: both clips must occur, and no other may.
    EXPECT_EQ(played, (std::set<std::string>{"vo0", "vo1"}));
}

TEST(SoundHandlerTest, AnEmptyListPlaysNothingAndSaysSo) {
    LevelRig rig;
    LevelOptions options;
    options.voiceOvers = {};
    rig.Start(options);
    rig.voice->PlayVoiceOverSound();
    EXPECT_EQ(rig.voice->audioSource->oneShotCount(), 0);
    EXPECT_TRUE(rig.world.Logged("SoundHandler.sounds"));
}

}  // namespace
}  // namespace rf::test
