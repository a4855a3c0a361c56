/*
 * Lets a handful of objects wander and multiply for twenty seconds of steady frames, then boils
 * the scene down to one number, so two runs can be compared with a single equality. Both runs
 * happen in one process and no expected value is stored; what matters is that the seed alone
 * decides the result.
 */
#include "platform/core/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rf::test {
namespace {

// Wanders and now and then drops a copy of itself: draws, delayed calls, routines
// and instantiation all take part.
class Wanderer : public Behaviour {
public:
    static inline Prefab prefab;
    // The interval is drawn at Start, so the order in which objects start decides which of them
    // gets which number.
    void Start() override { InvokeRepeating(&Wanderer::Turn, 0.1f, Random::Range(0.1f, 0.5f)); }
    void Update() override {
        transform().Translate(glm::vec3(0, 0, Time::deltaTime() * speed));
    }
    void Turn() {
        transform().Rotate({0, static_cast<float>(Random::Range(-90, 91)), 0});
        // The draw stands before the count on purpose of order: each Turn takes it even when the
        // scene is full, and swapping the two would shift later draws.
        if (Random::Range(0, 10) == 0 && gameObject().scene().ObjectCount() < 60)
            Instantiate(prefab, transform().position(), transform().rotation());
    }
    float speed = 2.f;
};

std::uint64_t StateHash(std::uint64_t seed) {
    TestWorld world(seed);
    Wanderer::prefab = Prefab{"Wanderer", []() -> GameObject& {
                                  auto& o = GameObject::Create("Wanderer");
                                  o.AddComponent<Wanderer>();
                                  return o;
                              }};
    world.Load("Field", [] {
        for (int i = 0; i < 5; ++i) Instantiate(Wanderer::prefab);
    });
    world.Run(20.f, 1.f / 60.f);
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over every pose
    for (GameObject* o : world.engine().activeScene().Objects()) {
        const glm::vec3 p = o->transform().position();
        unsigned char bytes[sizeof p];
        // Raw float bytes are hashed, so even a difference in the last bit changes the result.
        std::memcpy(bytes, &p, sizeof p);
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
    return hash ^ world.engine().activeScene().ObjectCount();
}

TEST(DeterminismTest, SameSeedSameStateOtherSeedOtherState) {
    EXPECT_EQ(StateHash(11), StateHash(11));
    EXPECT_NE(StateHash(11), StateHash(12));
}

}  // namespace
}  // namespace rf::test
