/*
 * Runs the character, jet and fire components in small physics scenes, feeding named input axes
 * through the test world and reading back positions, speeds and recorded damage. The two fixtures
 * build their scene in SetUp and keep pointers into it, while the jet test builds its own. Input
 * set on the world stays in force over the following Run, so each phase sets an axis, lets time
 * pass and then checks.
 */
#include "platform/core/GameObject.h"
#include "platform/packages/FireEmitter.h"
#include "platform/packages/JetFlightModel.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/view/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// The collider is shifted down by half its height, so its top lies at y = 0 while the object
// itself stays at the origin.
GameObject& Slab() {
    GameObject& ground = GameObject::Create("Ground");
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetCenter({0, -0.5f, 0});
    box.SetSize({400, 1, 400});
    return ground;
}

class CharacterTest : public ::testing::Test {
protected:
    TestWorld world;
    GameObject* walker = nullptr;
    GameObject* camera = nullptr;

    void SetUp() override {
        world.Load("Walk", [&] {
            Slab();
            camera = &GameObject::Create("Camera");
            camera->AddComponent<Camera>();
            walker = &GameObject::Create("Walker");
            // Starts 3 m up, so a test has to let time pass for the landing before it checks
            // walking.
            walker->transform().SetPosition({0, 3, 0});
            auto& body = walker->AddComponent<Rigidbody>();
            // Physics may not tip the capsule over, so turning to face the walking direction is
            // left to the character.
            body.SetConstraints(RigidbodyConstraints::FreezeRotation);
            auto& capsule = walker->AddComponent<CapsuleCollider>();
            // Raising the capsule's centre by 1 m puts the object's origin at the feet, which is
            // why a standing walker reads a height near 0.
            capsule.SetCenter({0, 1, 0});
            walker->AddComponent<ThirdPersonCharacter>().moveSpeed = 5.f;
            walker->AddComponent<ThirdPersonUserControl>();
        });
    }
};

TEST_F(CharacterTest, FallsToTheGroundAndWalksAwayFromTheCameraFacingWhereItGoes) {
    // The camera looks along +X: pushing up walks along +X.
    camera->transform().SetRotation(Transform::QuatFromEuler({0, 90, 0}));
    // A 3 m fall takes about 0.8 s at 9.81 m/s², which leaves time to come to rest.
    world.Run(1.5f);
    EXPECT_NEAR(walker->transform().position().y, 0.f, 0.05f);
    world.input().SetAxis("Vertical", 1.f);
    world.Run(1.f);
    const glm::vec3 p = walker->transform().position();
    // One second at 5 m/s would give 5 m; the lower bound leaves room for getting up to speed.
    EXPECT_GT(p.x, 3.5f);
    EXPECT_NEAR(p.z, 0.f, 0.1f);
    EXPECT_NEAR(walker->transform().eulerAngles().y, 90.f, 2.f);
}

TEST_F(CharacterTest, SwitchedOffItLeavesTheBodyToItself) {
    world.Run(1.f);
    // Only the character is disabled. The user control stays on and still sees the axis, so this
    // checks that a disabled character ignores what it is told.
    walker->GetComponent<ThirdPersonCharacter>()->SetEnabled(false);
    world.input().SetAxis("Horizontal", 1.f);
    world.Run(0.5f);
    EXPECT_NEAR(walker->transform().position().x, 0.f, 0.01f);
}

TEST(JetFlightTest, KeepsItsMinimumSpeedAndSinksBelowItsLiftSpeed) {
    TestWorld world;
    JetFlightModel* jet = nullptr;
    Rigidbody* body = nullptr;
    world.Load("Sky", [&] {
        GameObject& o = GameObject::Create("Jet");
        o.transform().SetPosition({0, 100, 0});
        body = &o.AddComponent<Rigidbody>();
        o.AddComponent<BoxCollider>();
        jet = &o.AddComponent<JetFlightModel>();
    });
    world.input().SetAxis("Up/Down", -1.f);
    world.Run(2.f);
    // Two seconds of slowing down must end exactly on the minimum, which shows a clamp and not a
    // gradual approach.
    EXPECT_EQ(jet->speed, jet->minSpeed);
    EXPECT_FALSE(body->useGravity());
    // Gravity is off for this body, so the loss of more than 1 m of height comes from the flight
    // model's own sinking.
    EXPECT_LT(body->position().y, 99.f) << "too slow to be carried";
    world.input().SetAxis("Up/Down", 1.f);
    world.Run(6.f);
    EXPECT_GT(jet->speed, jet->liftSpeed);
    // Above the lift speed the sink rate is exactly zero, so the height recorded next is a steady
    // base for the climb.
    EXPECT_EQ(jet->sinkSpeed(), 0.f);
    const float level = body->position().y;
    world.input().SetAxis("Vertical", 1.f);  // pull up
    world.Run(0.5f);
    EXPECT_GT(body->position().y, level + 2.f);
}

class FireTest : public ::testing::Test {
protected:
    TestWorld world;
    FireEmitter* fire = nullptr;
    std::vector<int> burns;

    // Records the damage it is sent. The dragon and both targets write to the same list, so a burn
    // on the wrong object shows up as an extra entry.
    class Burnable : public Component {
    public:
        explicit Burnable(std::vector<int>* log) : log_(log) {}
        void Burn(int amount) { log_->push_back(amount); }
        const OpTable* Operations() const override {
            // The operation is published as "ApplyDamage" although the method is called Burn. The
            // table is static, so it is built once, shared by the instances, and the returned
            // pointer stays valid.
            static const OpTable table = OpTable::For<Burnable>().Add("ApplyDamage", &Burnable::Burn);
            return &table;
        }

    private:
        std::vector<int>* log_;
    };

    void SetUp() override {
        world.Load("Fire", [&] {
            GameObject& dragon = GameObject::Create("Dragon");
            dragon.AddComponent<BoxCollider>().SetSize({2, 2, 2});
            dragon.AddComponent<Burnable>(&burns);  // never burns itself
            GameObject& mouth = GameObject::Create("Mouth", &dragon.transform());
            fire = &mouth.AddComponent<FireEmitter>();
            GameObject& flame = GameObject::Create("Flame", &mouth.transform());
            // Starts hidden, so the test can see StartFire switch it on.
            flame.SetActive(false);
            fire->flame = &flame;
            // Two targets straight ahead, at 6 m and 30 m; the expected single entry per tick
            // leaves room for one of them.
            for (float z : {6.f, 30.f}) {
                GameObject& target = GameObject::Create("Target");
                target.transform().SetPosition({0, 0, z});
                auto& box = target.AddComponent<BoxCollider>();
                box.SetSize({1, 1, 1});
                target.AddComponent<BoxCollider>().SetCenter({0, 0.2f, 0});  // two colliders, one burn
                target.AddComponent<Burnable>(&burns);
            }
        });
        world.Step(0.02f);
    }
};

TEST_F(FireTest, BurnsWhatTheFlameReachesEachTickUntilStopped) {
    fire->StartFire();
    EXPECT_TRUE(fire->flame->activeSelf());
    // Covers the ticks at 0, 0.25 and 0.5 s and ends well before the one due at 0.75 s.
    world.Run(0.53f);
    EXPECT_EQ(burns, (std::vector<int>{20, 20, 20}));  // at the first step, 0.25 and 0.5 s later
    fire->StopFire();
    EXPECT_FALSE(fire->flame->activeSelf());
    // A second would hold about four more ticks if the fire were still burning.
    world.Run(1.f);
    EXPECT_EQ(burns.size(), 3u);
}

}  // namespace
}  // namespace rf::test
