/*
 * Checks who hears which trigger and collision calls, in what order and with what data, as objects
 * meet, part, fall asleep, or are disabled or destroyed. Scenes are built from Box and Ball, and a
 * ContactSpy on each object of interest adds its calls to the fixture's log. A test steps the
 * world and reads that log, often clearing it first so that only later calls count. Tables of
 * cases cover the pairings of collider kinds, impact speeds and ways to disturb a resting box.
 */
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "PhysicsTestKit.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ContactTest : public ::testing::Test {
protected:
    // Declared before the world on purpose of lifetime: members are destroyed in reverse order, so
    // the log outlasts the spies in the world that point to it.
    std::vector<std::string> log;
    TestWorld world;

    // Returns the spy so that a test can also read its last collision and its impact speeds.
    ContactSpy& Spy(GameObject& o) { return o.AddComponent<ContactSpy>(&log); }
    // Fifty steps make one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
};

TEST_F(ContactTest, BallThroughTriggerGivesEnterStaysAndOneExitOnBothSides) {
    GameObject* ball = nullptr;
    world.Load("Zone", [&] {
        Spy(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
        ball = &Ball("Ball", {-3, 0, 0});
        Spy(*ball);
        // Ball leaves gravity off by default, so this speed carries it in a straight line, 0.1 m a
        // step.
        ball->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    });
    Steps(80);  // 8 m at 5 m/s: in from x = -1.5, out past x = 1.5
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Zone:TriggerEnter:Ball");
    // Both sides are told of the same overlap one after the other, the zone first.
    EXPECT_EQ(log[1], "Ball:TriggerEnter:Zone");
    EXPECT_EQ(Count(log, "Zone:TriggerEnter"), 1);
    EXPECT_EQ(Count(log, "Zone:TriggerExit"), 1);
    EXPECT_EQ(Count(log, "Ball:TriggerExit"), 1);
    // Overlap from x = -1.5 to 1.5 at 0.1 m a step: the entering step, 30 stays, and
    // the exit as soon as the ball is clear (not when its bounds part from the zone's).
    EXPECT_NEAR(Count(log, "Zone:TriggerStay"), 30, 1);
    EXPECT_EQ(log.back(), "Ball:TriggerExit:Zone");
    EXPECT_EQ(Count(log, "Zone:Collision"), 0);  // a trigger pushes nothing
    // From -3 plus 8 m: passing through the zone has not slowed the ball.
    EXPECT_NEAR(ball->transform().position().x, 5.f, 0.05f);
}

TEST_F(ContactTest, DeactivatingMidContactEndsThePairForThePartnerOnly) {
    GameObject* ball = nullptr;
    world.Load("Zone", [&] {
        Spy(Box("Zone", {0, 0, 0}, {4, 4, 4}, true));
        // Created at the zone's centre without gravity, so the overlap is there from the first
        // step and doesn't end by itself.
        ball = &Ball("Ball", {0, 0, 0});
        Spy(*ball);
    });
    Steps(3);
    ASSERT_EQ(Count(log, "Zone:TriggerEnter:Ball"), 1);
    log.clear();

    ball->SetActive(false);
    Steps(3);
    // ElementsAre compares the whole log, so this also shows that the deactivated ball hears no
    // exit of its own.
    EXPECT_THAT(log, ElementsAre("Zone:TriggerExit:Ball"));

    log.clear();
    ball->SetActive(true);
    world.Step(0.02f);
    // Coming back starts the pair afresh, with an enter on both sides in the very next step.
    EXPECT_THAT(log, ElementsAre("Zone:TriggerEnter:Ball", "Ball:TriggerEnter:Zone"));
}

TEST_F(ContactTest, DisablingATriggerColliderTellsThePartnerButNotItsOwnObject) {
    GameObject* zone = nullptr;
    world.Load("Zone", [&] {
        zone = &Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        Spy(*zone);
        Spy(Ball("Ball", {0, 0, 0}));
    });
    Steps(2);
    log.clear();
    // An enemy switching off its detection sphere keeps the target it noticed.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(3);
    // Here the zone object stays active and only its collider is off, but it still gets no exit
    // call; the ball alone does.
    EXPECT_THAT(log, ElementsAre("Ball:TriggerExit:Zone"));
}

TEST_F(ContactTest, ABodyAsleepInATriggerStaysInIt) {
    GameObject* ball = nullptr;
    world.Load("Pad", [&] {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        Spy(Box("Pad", {0, 1, 0}, {4, 2, 4}, true));
        // With a radius of 0.5 the ball already rests on the ground, whose top is at y = 0, and
        // inside the pad, which spans y = 0 to 2.
        ball = &Ball("Ball", {0, 0.5f, 0}, 0.5f, true);
    });
    world.Run(5.f);
    ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(Count(log, "Pad:TriggerEnter"), 1);
    EXPECT_EQ(Count(log, "Pad:TriggerExit"), 0);
    log.clear();
    world.Step(0.02f);
    // Trigger stays go on while the body sleeps, unlike the stays of a resting collision, which
    // RestingContactTest expects to stop.
    EXPECT_THAT(log, ElementsAre("Pad:TriggerStay:Ball"));
}

TEST_F(ContactTest, DestroyingAndDeactivatingDuringDeliveryIsSafe) {
    GameObject* second = nullptr;
    world.Load("Zone", [&] {
        // Spans x = -3 to 3, so both balls are inside at once and their enter calls fall due in
        // the same step.
        Spy(Box("Zone", {0, 0, 0}, {6, 2, 2}, true));
        Ball("First", {-1, 0, 0});
        second = &Ball("Second", {1, 0, 0});
        Spy(*second);
    });
    struct Wrecker : Component {
        GameObject* victim = nullptr;
        void OnTriggerEnter(Collider& other) override {
            // Destroys the very object the current call is about, while another pair is still
            // waiting for its delivery.
            Destroy(&other.gameObject());
            if (victim) victim->SetActive(false);
        }
    };
    // Added after loading but before the first step, so it is in place for the first enter call.
    GameObject::Find("Zone")->AddComponent<Wrecker>().victim = second;
    Steps(4);
    // The first delivery took the second ball out before its own call came.
    EXPECT_EQ(Count(log, "Second:"), 0);
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    // Only the zone's collider is left: the first ball is destroyed and the second is inactive.
    EXPECT_EQ(world.engine().activeScene().System<PhysicsWorld>().colliderCount(), 1u);
}

struct PairCase {
    const char* name;
    // The kinematic flag has an effect only together with the body flag, since it is set on the
    // Rigidbody.
    bool aTrigger, aBody, aKinematic;
    bool bTrigger, bBody, bKinematic;
    const char* expected;  // the first call the first object hears, or "" for none
};

class ContactRuleTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactRuleTest, WhoHearsOfAnOverlap) {
    const PairCase& c = GetParam();
    world.Load("Rules", [&] {
        auto make = [&](const char* name, float x, bool trigger, bool body, bool kinematic) {
            // Unit boxes with centres 0.8 apart overlap by 0.2 from the start, so no motion is
            // needed for a contact.
            GameObject& o = Box(name, {x, 0, 0}, {1, 1, 1}, trigger);
            if (body) {
                auto& rb = o.AddComponent<Rigidbody>();
                // Without gravity a dynamic box doesn't fall away from its partner before the
                // contact is seen.
                rb.SetUseGravity(false);
                rb.SetIsKinematic(kinematic);
            }
            Spy(o);
        };
        make("A", 0.f, c.aTrigger, c.aBody, c.aKinematic);
        make("B", 0.8f, c.bTrigger, c.bBody, c.bKinematic);
    });
    Steps(2);
    // An empty log becomes "", the expected value of pairs that nobody hears about.
    const std::string first = log.empty() ? "" : log.front();
    EXPECT_EQ(first, c.expected) << c.name;
}

// The rows follow two rules: an overlap with a trigger is heard if at least one side has a body,
// kinematic or not, and a contact between solids only if at least one body is dynamic.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactRuleTest,
    ::testing::Values(
        PairCase{"static trigger, static solid", true, false, false, false, false, false, ""},
        PairCase{"static trigger, kinematic body", true, false, false, false, true, true,
                 "A:TriggerEnter:B"},
        PairCase{"trigger on kinematic body, static solid", true, true, true, false, false, false,
                 "A:TriggerEnter:B"},
        PairCase{"two triggers, one on a body", true, false, false, true, true, true,
                 "A:TriggerEnter:B"},
        PairCase{"kinematic solid, static solid", false, true, true, false, false, false, ""},
        PairCase{"kinematic solid, kinematic solid", false, true, true, false, true, true, ""},
        PairCase{"dynamic solid, static solid", false, true, false, false, false, false,
                 "A:CollisionEnter:B"},
        PairCase{"dynamic solid, kinematic solid", false, true, false, false, true, true,
                 "A:CollisionEnter:B"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "static trigger, static
        // solid" becomes "static_trigger__static_solid".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

struct SpeedCase {
    float speed;
    bool above;  // a ramming check asks for more than 0.5
};

class ImpactSpeedTest : public ContactTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ImpactSpeedTest, RelativeVelocityIsTheSpeedOfImpact) {
    const SpeedCase c = GetParam();
    ContactSpy* spy = nullptr;
    world.Load("Wall", [&] {
        // The wall's near face is at x = 1.5 and the car's radius is 0.5, which leaves 1 m to
        // travel: 3.3 s at 0.3 m/s, but under 0.1 s at 12 m/s.
        Spy(Box("Wall", {2, 0, 0}, {1, 4, 4}));
        GameObject& car = Ball("Car", {0, 0, 0});
        car.GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
        spy = &Spy(car);
    });
    // Stops at the first impact instead of after a fixed time; if the limit is reached without
    // one, the size check below fails.
    world.RunUntil([&] { return !spy->enterSpeeds.empty(); }, 400);
    ASSERT_EQ(spy->enterSpeeds.size(), 1u);
    EXPECT_NEAR(spy->enterSpeeds.front(), c.speed, 0.05f);
    // The comparison is strict, so in the 0.5 case the measured speed may fall slightly short but
    // must not exceed 0.5.
    EXPECT_EQ(spy->enterSpeeds.front() > 0.5f, c.above);
    // The wall's view names the car, with a normal pushing the car back.
    EXPECT_EQ(spy->last.gameObject->name, "Wall");
    // The wall was built without a Rigidbody, so the collision carries none.
    EXPECT_EQ(spy->last.rigidbody, nullptr);
    ASSERT_FALSE(spy->last.contacts.empty());
    // The car came along +x, so the normal it is given points back along -x.
    EXPECT_LT(spy->last.contacts.front().normal.x, -0.9f);
    EXPECT_EQ(spy->last.contacts.front().otherCollider->gameObject().name, "Wall");
    EXPECT_LT(spy->last.relativeVelocity.x, 0.f);  // the wall's velocity minus the car's
}

INSTANTIATE_TEST_SUITE_P(Speeds, ImpactSpeedTest,
                         ::testing::Values(SpeedCase{0.3f, false}, SpeedCase{0.5f, false},
                                           SpeedCase{2.f, true}, SpeedCase{12.f, true}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return CaseName("Speed", info.param.speed);
                         });

TEST_F(ContactTest, CallsReachTheBodyObjectOfAChildCollider) {
    world.Load("Dragon", [&] {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        GameObject& dragon = GameObject::Create("Dragon");
        dragon.transform().SetPosition({0, 0.5f, 0});
        // The body is on the parent and the only collider on the child; both objects are expected
        // to hear the contact.
        dragon.AddComponent<Rigidbody>();
        Spy(dragon);
        GameObject& wing = GameObject::Create("Wing", &dragon.transform());
        wing.AddComponent<SphereCollider>().SetRadius(0.5f);
        Spy(wing);
    });
    world.Run(0.2f);
    EXPECT_EQ(Count(log, "Dragon:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(log, "Wing:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(log, "Ground:"), 0);  // the ground carries no spy
}

// Only components with a contact call of their own (or of a base of theirs) are
// called; one that overrides a single call hears that call, with its points.
class LandingSpy : public ContactSpy {
public:
    using ContactSpy::ContactSpy;
};
class StayCounter : public Component {
public:
    void OnCollisionStay(Collision& c) override {
        ++stays;
        // Overwritten by each call, so it holds the number of points of the latest stay.
        points = c.contacts.size();
    }
    int stays = 0;
    size_t points = 0;
};

TEST_F(ContactTest, InheritedAndSingleContactCallsAreHeard) {
    GameObject* counted = nullptr;
    world.Load("Landing", [&] {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        // Starts 0.5 m above the ground and lands after about 0.3 s, well within the second
        // simulated below.
        GameObject& ball = Ball("Ball", {0, 1, 0}, 0.5f, true);
        ball.AddComponent<LandingSpy>(&log);
        counted = &Box("Crate", {3, 0.5f, 0}, {1, 1, 1});
        counted->AddComponent<Rigidbody>();
        counted->AddComponent<StayCounter>();
    });
    world.Run(1.f);
    EXPECT_EQ(Count(log, "Ball:CollisionEnter:Ground"), 1);
    const StayCounter& crate = *counted->GetComponent<StayCounter>();
    EXPECT_GT(crate.stays, 0);
    EXPECT_GE(crate.points, 1u);
}

TEST_F(ContactTest, EachColliderOfACompoundBodyReportsItsOwnContacts) {
    world.Load("Walker", [&] {
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
        GameObject& robot = GameObject::Create("Robot");
        robot.transform().SetPosition({0, 0.5f, 0});
        // Keeps the robot upright when its head, 2 m above the foot, is stopped by the beam.
        robot.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
        GameObject& foot = GameObject::Create("Foot", &robot.transform());
        foot.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        Spy(foot);
        GameObject& head = GameObject::Create("Head", &robot.transform());
        // Puts the head's centre at y = 2.5, level with the beam, while the foot's top at y = 1
        // stays under the beam's lower side at y = 2.
        head.transform().SetLocalPosition({0, 2, 0});
        head.AddComponent<SphereCollider>().SetRadius(0.5f);
        Spy(head);
        Spy(Box("Beam", {3, 2.5f, 0}, {1, 1, 4}));
    });
    world.Run(0.2f);
    EXPECT_EQ(Count(log, "Foot:CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(log, "Head:"), 0);
    // Slide under the beam: only the head meets it.
    GameObject::Find("Robot")->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    // The head has 2 m to go before it touches the beam, about half a second at 4 m/s.
    world.Run(1.f);
    EXPECT_EQ(Count(log, "Head:CollisionEnter:Beam"), 1);
    EXPECT_EQ(Count(log, "Beam:CollisionEnter:Head"), 1);
    EXPECT_EQ(Count(log, "Foot:CollisionEnter:Beam"), 0);
    EXPECT_EQ(Count(log, "Head:CollisionEnter:Ground"), 0);
}

// A box asleep on the ground stays in touch with it without a call each step, and
// its contact ends (or goes on with Stay) as soon as something disturbs it: the box
// pushed up and away, the ground moved from under it, the ground disabled.
struct RestingCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and get both
    // objects as arguments.
    void (*disturb)(GameObject& box, GameObject& ground);
    const char* firstCall;  // the box's first call about the ground afterwards
};

class RestingContactTest : public ContactTest, public ::testing::WithParamInterface<RestingCase> {};

TEST_P(RestingContactTest, HeldWhileAsleepAndEndedOnceDisturbed) {
    GameObject* box = nullptr;
    GameObject* ground = nullptr;
    world.Load("Yard", [&] {
        ground = &Box("Ground", {0, -1, 0}, {20, 2, 20});
        box = &Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
        box->AddComponent<Rigidbody>();
        Spy(*box);
    });
    world.Run(3.f);
    // The rest of the test depends on the box being asleep, so it stops here if it isn't.
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_EQ(Count(log, "Crate:CollisionEnter:Ground"), 1);
    log.clear();
    Steps(50);
    EXPECT_THAT(log, IsEmpty());  // asleep: neither Stay nor Exit
    GetParam().disturb(*box, *ground);
    // These 0.8 s are short enough that the box can't land again: thrown up at 6 m/s it is in the
    // air for about 1.2 s. That is why no new enter is expected below.
    Steps(40);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), std::string("Crate:") + GetParam().firstCall + ":Ground");
    EXPECT_EQ(Count(log, "Crate:CollisionExit:Ground"), 1);
    EXPECT_EQ(Count(log, "Crate:CollisionEnter:Ground"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Disturbed, RestingContactTest,
    ::testing::Values(
        RestingCase{"PushedUp",
                    [](GameObject& box, GameObject&) {
                        // The first call is a stay, not an exit: waking the box goes on with the
                        // held contact before the two part.
                        box.GetComponent<Rigidbody>()->SetVelocity({0, 6, 0});
                    },
                    "CollisionStay"},
        RestingCase{"GroundMovedAway",
                    [](GameObject&, GameObject& ground) {
                        // The ground's top drops from y = 0 to -9; the box needs about 1.35 s to
                        // fall that far, longer than the test watches.
                        ground.transform().SetPosition({0, -10, 0});
                    },
                    "CollisionExit"},
        RestingCase{"GroundDisabled",
                    [](GameObject&, GameObject& ground) {
                        // The object stays active and in place; losing its collider alone must end
                        // the contact.
                        ground.GetComponent<BoxCollider>()->SetEnabled(false);
                    },
                    "CollisionExit"}),
    [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace rf::test
