/*
 * Checks how an AudioSource starts, holds, ends and mixes its plays, without a sound device. The
 * tests set up one source on an object, move real time on through the world's steps, and read the
 * result from the source itself or from the record of plays kept by Audio. That record, the
 * listener's volume and pause, and the backend are global, and a new TestWorld starts the record
 * and the listener afresh. A probe backend shows which changes are passed on to a device.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

class AudioSourceTest : public ::testing::Test {
protected:
    TestWorld world;
    AudioSource* source = nullptr;
    // One second long, so clip time and fraction of the clip are the same number in the tests
    // below.
    AudioClipRef engine = AudioClip::Make("engine", 1.f);

    // The fields are set inside the load callback, early enough for playOnAwake to take effect:
    // the source is already playing when Spawn returns. The pointer stays valid as long as the
    // object does.
    void Spawn(bool playOnAwake = false) {
        world.Load("Level", [&] {
            source = &GameObject::Create("Car").AddComponent<AudioSource>();
            source->clip = engine;
            source->playOnAwake = playOnAwake;
        });
    }
};

TEST_F(AudioSourceTest, APlayEndsAfterTheClipLengthOverPitchInRealTime) {
    Spawn();
    source->pitch = 2.f;
    world.SetTimeScale(0.f);  // a paused game still hears its sounds end
    source->Play();
    world.Step(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    // At pitch 2 the 1 s clip is over after 0.5 s of real time. A play that has ended reports time
    // 0, not the clip length.
    world.Step(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);

    source->loop = true;
    source->pitch = 1.f;
    source->Play();
    // The time scale is still 0. Two whole loops and a half have passed, and the time wraps to
    // 0.5.
    world.Run(2.5f, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->Play();  // from the start again
    EXPECT_FLOAT_EQ(source->time(), 0.f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndListenerPauseHoldsEverySource) {
    Spawn();
    source->Play();
    world.Step(0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Twice the length of the clip, so a pause that let time through would end the play.
    world.Step(2.f);
    source->UnPause();
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    // The source is not paused itself, yet it holds its place and its effective volume drops to 0.
    AudioListener::SetPause(true);
    world.Step(2.f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.f);
    AudioListener::SetPause(false);
    // Goes on from 0.25 to 0.75; the next 0.25 s reaches the end of the clip.
    world.Step(0.5f);
    EXPECT_TRUE(source->isPlaying());
    world.Step(0.25f);
    EXPECT_FALSE(source->isPlaying());
}

// One row of the volume rules: the settings of source and listener, and the volume the play should
// be recorded with.
struct VolumeCase {
    const char* name;
    float volume, listener;
    bool ignoreListener, mute, paused;
    float expected;
};

class AudioVolumeTest : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumeTest, EffectiveVolumeOfAPlay) {
    const VolumeCase& c = GetParam();
    Spawn();
    source->volume = c.volume;
    source->ignoreListenerVolume = c.ignoreListener;
    source->mute = c.mute;
    AudioListener::SetVolume(c.listener);
    AudioListener::SetPause(c.paused);
    // The record takes the volume at the moment of Play, so the settings above have to come first.
    // A muted or paused play is still recorded, with volume 0.
    source->Play();
    ASSERT_EQ(Audio::plays().size(), 1u);
    EXPECT_FLOAT_EQ(Audio::plays()[0].volume, c.expected);
}

// ListenerScales multiplies 0.8 by 0.5 to get 0.4, and ListenerClamped holds a listener volume of
// 3 at 1. Ignoring the listener's volume does not exempt a source from the listener's pause, as
// the last row shows.
INSTANTIATE_TEST_SUITE_P(Rules, AudioVolumeTest,
                         ::testing::Values(VolumeCase{"Plain", 0.8f, 1, false, false, false, 0.8f},
                                           VolumeCase{"ListenerScales", 0.8f, 0.5f, false, false, false, 0.4f},
                                           VolumeCase{"ListenerIgnored", 0.8f, 0.5f, true, false, false, 0.8f},
                                           VolumeCase{"ListenerClamped", 1, 3, false, false, false, 1},
                                           VolumeCase{"ListenerBelowZero", 1, -1, true, false, false, 1},
                                           VolumeCase{"Muted", 1, 1, true, true, false, 0},
                                           VolumeCase{"ListenerPaused", 1, 1, true, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, OneShotsPlayOnTopWithoutTouchingTheMainClip) {
    Spawn();
    source->volume = 0.5f;
    source->Play();
    world.Step(0.25f);
    // The scale multiplies the source's volume: 0.5 times 0.5 is recorded as 0.25.
    source->PlayOneShot(AudioClip::Make("horn", 0.2f), 0.5f);
    // A null clip is ignored, leaving neither a record nor a one-shot to count.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(source->clip, engine);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    EXPECT_EQ(source->oneShotCount(), 1);
    ASSERT_EQ(Audio::plays().size(), 2u);
    const AudioPlay& horn = Audio::plays()[1];
    EXPECT_EQ(horn.object, "Car");
    EXPECT_EQ(horn.clip, "horn");
    EXPECT_TRUE(horn.oneShot);
    EXPECT_FLOAT_EQ(horn.volume, 0.25f);
    EXPECT_DOUBLE_EQ(horn.realTime, 0.25);
    EXPECT_FALSE(Audio::plays()[0].oneShot);
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourceOnAnActiveObjectPlays) {
    Spawn();
    source->SetEnabled(false);
    // Refused plays are dropped, not saved up: the record is still empty after the source is
    // switched on again.
    source->Play();
    source->PlayOneShot(engine);
    source->SetEnabled(true);
    source->gameObject().SetActive(false);
    source->Play();
    EXPECT_TRUE(Audio::plays().empty());
    source->gameObject().SetActive(true);
    source->clip = nullptr;
    source->Play();
    EXPECT_TRUE(Audio::plays().empty());

    source->clip = engine;
    // Looping rules out that the clip simply ran to its end, and playOnAwake is off, so switching
    // on does not start it again.
    source->loop = true;
    source->Play();
    source->SetEnabled(false);  // switching off stops it
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsSwitchedOn) {
    Spawn(true);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);
    source->gameObject().SetActive(true);
    // One play from the load and one from switching the object back on.
    EXPECT_EQ(Audio::PlayCount("engine"), 2);
    Audio::ClearPlays();
    EXPECT_EQ(Audio::PlayCount("engine"), 0);
}

// Hears what a real device backend would be told.
class ProbeBackend : public AudioBackend {
public:
    // The list is borrowed and must outlive the backend.
    explicit ProbeBackend(std::vector<std::string>* heard) : heard_(heard) {}
    void OnPlay(const AudioSource&, const AudioClip& clip, bool, float) override {
        heard_->push_back("play " + clip.name);
    }
    void OnStop(const AudioSource&) override { heard_->push_back("stop"); }
    void OnPause(const AudioSource&, bool paused) override { heard_->push_back(paused ? "pause" : "resume"); }

private:
    std::vector<std::string>* heard_;
};

TEST_F(AudioSourceTest, TheBackendHearsEveryChangeAndTheStateIsFreshPerEngine) {
    std::vector<std::string> heard;
    Spawn();
    Audio::SetBackend(std::make_unique<ProbeBackend>(&heard));
    source->Play();
    source->Pause();
    source->UnPause();
    source->Stop();
    // Nothing is playing any more, so the second Stop is not passed on.
    source->Stop();
    EXPECT_THAT(heard, ElementsAre("play engine", "pause", "resume", "stop"));
    EXPECT_EQ(Audio::plays().size(), 1u);  // the record is kept whatever the backend
    // The backend points at a local of this test, while the world in the fixture lives on after
    // the body ends, so the backend has to go first.
    Audio::SetBackend(nullptr);
    AudioListener::SetVolume(0.2f);
    {
        // Created while the fixture's world still exists. Its start alone clears the recorded play
        // and puts the listener back from 0.2 to full volume.
        TestWorld next;
        EXPECT_TRUE(Audio::plays().empty());
        EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
        EXPECT_FALSE(AudioListener::pause());
    }
}

}  // namespace
}  // namespace rf::test
