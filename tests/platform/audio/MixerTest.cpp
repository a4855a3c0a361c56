#include "platform/audio/ClipSynth.h"
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rf::test {
namespace {

SampleBuffer Constant(float value, size_t length) {
    return std::make_shared<const std::vector<float>>(length, value);
}

SampleBuffer Ramp(size_t length) {
    std::vector<float> s(length);
    for (size_t i = 0; i < length; ++i) s[i] = static_cast<float>(i) / 100.f;
    return std::make_shared<const std::vector<float>>(std::move(s));
}

std::vector<float> Mix(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

Voice VoiceOf(SampleBuffer samples, float gain = 1.f) {
    Voice v;
    v.samples = std::move(samples);
    v.gain = gain;
    return v;
}

// Sources add up, and a sum past full scale clips rather than wrapping round.
TEST(MixerTest, VoicesAddUpAndTheSumIsClamped) {
    Mixer mixer;
    mixer.Add(VoiceOf(Constant(0.25f, 100)));
    mixer.Add(VoiceOf(Constant(0.25f, 100), 0.5f));
    std::vector<float> out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[1], 0.375f);
    mixer.Add(VoiceOf(Constant(0.9f, 100)));
    mixer.Add(VoiceOf(Constant(0.9f, 100)));
    out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 1.f);
    Voice low = VoiceOf(Constant(-0.9f, 100));
    Mixer negative;
    negative.Add(low);
    negative.Add(low);
    EXPECT_FLOAT_EQ(Mix(negative, 1)[0], -1.f);
}

// Pitch 2 plays twice as fast (an octave up, half as long); a one-shot ends after its
// last sample, a looping voice starts over.
TEST(MixerTest, PitchStepsThroughTheSamplesAndOnlyLoopsGoOn) {
    Mixer mixer;
    Voice fast = VoiceOf(Ramp(100));
    fast.pitch = 2.f;
    const int id = mixer.Add(fast);
    std::vector<float> out = Mix(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_FLOAT_EQ(out[2], 0.02f);
    EXPECT_FLOAT_EQ(out[4], 0.04f);
    Mix(mixer, 47);  // 50 frames at pitch 2 cover all 100 samples
    EXPECT_FALSE(mixer.IsPlaying(id));

    Voice half = VoiceOf(Ramp(100));
    half.pitch = 0.5f;
    mixer.Add(half);
    out = Mix(mixer, 2);
    EXPECT_FLOAT_EQ(out[2], 0.005f);  // between the first two samples

    Mixer looping;
    Voice loop = VoiceOf(Ramp(10));
    loop.loop = true;
    const int again = looping.Add(loop);
    out = Mix(looping, 12);
    EXPECT_TRUE(looping.IsPlaying(again));
    EXPECT_FLOAT_EQ(out[20], 0.f);  // frame 10 is the first sample again
    EXPECT_FLOAT_EQ(out[22], 0.01f);
}

// The listener's pause holds every voice where it is and sounds nothing; its volume
// scales every voice except those exempt from the game's mute.
TEST(MixerTest, TheListenerPausesAllAndMutesAllButTheExemptVoices) {
    Mixer mixer;
    const int ramp = mixer.Add(VoiceOf(Ramp(100)));
    Mix(mixer, 5);
    mixer.SetListener(1.f, true);
    std::vector<float> out = Mix(mixer, 20);
    for (float sample : out) EXPECT_EQ(sample, 0.f);
    mixer.SetListener(1.f, false);
    out = Mix(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.05f);  // resumed at the sixth sample
    mixer.Remove(ramp);

    Voice exempt = VoiceOf(Constant(0.5f, 100));
    exempt.ignoreListenerVolume = true;
    const int music = mixer.Add(VoiceOf(Constant(0.25f, 100)));
    mixer.Add(exempt);
    mixer.SetListener(0.f, false);  // the level's pause mutes the game
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f);
    mixer.SetListener(0.5f, false);
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f + 0.125f);
    EXPECT_TRUE(mixer.Set(music, 0.f, 1.f, 0.f, true, false, false));  // paused source
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.5f);
}

TEST(MixerTest, PanningMovesASoundBetweenTheSpeakersAtEqualPower) {
    Mixer mixer;
    Voice v = VoiceOf(Constant(0.5f, 100));
    v.pan = -1.f;
    const int id = mixer.Add(v);
    std::vector<float> out = Mix(mixer, 1);
    EXPECT_NEAR(out[0], 0.5f * std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(out[1], 0.f, 1e-5f);
    mixer.Set(id, 1.f, 1.f, 0.f, false, false, false);
    out = Mix(mixer, 1);
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);
    EXPECT_NEAR(out[1], 0.5f, 1e-5f);
}

// Every kind of sound the game names is made, audible and within full scale.
TEST(ClipSynthTest, EveryNamedKindOfSoundIsMadeAndStaysWithinFullScale) {
    for (const char* name : {"ButtonClick", "EngineLoop", "RotorLoop", "MachineGun", "Missile",
                             "Explosion", "DragonRoar", "Footstep", "WingBeat", "TypingBlip",
                             "MenuMusic", "LevelMusic", "Anything"}) {
        const SampleBuffer s = SynthesizeClip(name);
        ASSERT_TRUE(s && !s->empty()) << name;
        float peak = 0.f;
        for (float x : *s) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.f) << name;
    }
    EXPECT_NE(*SynthesizeClip("MenuMusic"), *SynthesizeClip("LevelMusic"));
    EXPECT_EQ(*SynthesizeClip("explosion"), *SynthesizeClip("Explosion"));
}

}  // namespace
}  // namespace rf::test
