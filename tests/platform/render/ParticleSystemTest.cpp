#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    TestWorld world;
    ParticleSystem* sparks = nullptr;

    void Spawn(bool playOnAwake) {
        world.Load("Level", [&] {
            auto& o = GameObject::Create("Sparks");
            sparks = &o.AddComponent<ParticleSystem>();
            sparks->playOnAwake = playOnAwake;
            sparks->duration = 1.f;
        });
    }
};

TEST_F(ParticleSystemTest, APlayLastsItsDurationInGameTime) {
    Spawn(true);
    EXPECT_TRUE(sparks->isPlaying());
    world.Step(0.25f);
    world.SetTimeScale(0.f);
    world.Run(2.f, 0.25f);  // game time stands still
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_FLOAT_EQ(sparks->time(), 0.25f);
    world.SetTimeScale(1.f);
    world.Run(0.75f, 0.25f);
    EXPECT_FALSE(sparks->isPlaying());

    sparks->loop = true;
    sparks->Play();
    world.Run(3.f, 0.25f);
    EXPECT_TRUE(sparks->isPlaying());
    sparks->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(sparks->playCount(), 2);
}

TEST_F(ParticleSystemTest, HidingStopsItAndShowingReplaysItWithPlayOnAwake) {
    Spawn(false);
    EXPECT_FALSE(sparks->isPlaying());
    sparks->loop = true;
    sparks->Play();
    sparks->gameObject().SetActive(false);
    EXPECT_FALSE(sparks->isPlaying());
    sparks->Play();  // nothing plays on a hidden object
    sparks->gameObject().SetActive(true);
    EXPECT_FALSE(sparks->isPlaying());
    sparks->playOnAwake = true;
    sparks->gameObject().SetActive(false);
    sparks->gameObject().SetActive(true);
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_EQ(sparks->playCount(), 2);
}

}  // namespace
}  // namespace rf::test
