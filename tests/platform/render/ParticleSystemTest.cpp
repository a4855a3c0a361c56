#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

#include <vector>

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

// The simulation: particles are emitted at the rate, age on game time, grow and fade
// from start to end, and die at the end of their life; a stopped effect lets its
// particles fade out, a hidden one takes them away.
TEST_F(ParticleSystemTest, ParticlesAreEmittedAtTheRateAndLiveTheirLifetime) {
    Spawn(false);
    sparks->loop = true;
    sparks->rateOverTime = 50.f;
    sparks->startLifetime = 0.5f;
    sparks->startSize = 1.f;
    sparks->endSize = 0.f;
    sparks->startColor = {1, 1, 1, 1};
    sparks->endColor = {1, 0, 0, 0};
    sparks->Play();
    world.Run(0.2f, 0.02f);
    EXPECT_NEAR(sparks->particleCount(), 10, 1);
    const Particle& first = sparks->particles().front();
    EXPECT_GT(first.age, 0.f);
    EXPECT_LT(sparks->SizeOf(first), 1.f);
    EXPECT_LT(sparks->ColorOf(first).w, 1.f);
    // Lifetimes vary by a fifth around 0.5 s: after a second the oldest are gone and
    // about the last 0.5 s of emission remains.
    world.Run(1.f, 0.02f);
    EXPECT_NEAR(sparks->particleCount(), 25, 6);
    for (const Particle& p : sparks->particles()) EXPECT_LE(p.age, 0.6f + 1e-4f);

    world.SetTimeScale(0.f);  // a paused game holds the flames where they are
    const int held = sparks->particleCount();
    world.Run(0.5f, 0.02f);
    EXPECT_EQ(sparks->particleCount(), held);
    world.SetTimeScale(1.f);

    sparks->Stop();
    world.Run(0.7f, 0.02f);
    EXPECT_EQ(sparks->particleCount(), 0);
    sparks->Play();
    world.Run(0.2f, 0.02f);
    EXPECT_GT(sparks->particleCount(), 0);
    sparks->gameObject().SetActive(false);
    EXPECT_EQ(sparks->particleCount(), 0);
    EXPECT_EQ(ParticleBudget::Get().live, 0);
}

// Fifty blasts going off in one frame stay within the shared cap, and the budget
// comes back as they die, so later effects still show.
TEST_F(ParticleSystemTest, ABurstOfBlastsStaysWithinTheParticleBudget) {
    std::vector<ParticleSystem*> blasts;
    world.Load("Level", [&] {
        for (int i = 0; i < 50; ++i) {
            auto& o = GameObject::Create("Blast");
            auto& fx = o.AddComponent<ParticleSystem>();
            fx.playOnAwake = false;
            fx.burst = 400;
            fx.maxParticles = 400;
            fx.startLifetime = 1.f;
            blasts.push_back(&fx);
        }
    });
    ParticleBudget::Get().cap = 5000;
    for (ParticleSystem* fx : blasts) fx->Play();
    world.Step(0.02f);
    int live = 0;
    for (ParticleSystem* fx : blasts) live += fx->particleCount();
    EXPECT_EQ(live, 5000);
    EXPECT_EQ(ParticleBudget::Get().live, 5000);
    world.Run(1.5f, 0.02f);
    EXPECT_EQ(ParticleBudget::Get().live, 0);
    blasts.back()->Play();
    world.Step(0.02f);
    EXPECT_EQ(blasts.back()->particleCount(), 400);
}

}  // namespace
}  // namespace rf::test
