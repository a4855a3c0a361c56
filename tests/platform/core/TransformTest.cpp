/*
 * Checks the pose arithmetic of Transform and the hierarchy rules that rest on it: Euler angles,
 * directions, reparenting, looking at a point, reuse of storage and activity inherited from a
 * parent. Each test constructs its TestWorld before creating objects, and poses are set through
 * one accessor and read back through another, so both sides of a conversion are exercised. Forward
 * is +Z at the identity rotation, which the expected directions build on.
 */
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// Compares component by component with non-fatal checks, so one failing call can report all three
// axes.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The angles serve both as the input and as the expected reading, so a new case must use angles
// from 0 up to 360 in the form eulerAngles() returns. An equivalent triple for the same rotation
// would fail.
struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 forward;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, AnglesRoundTripIn0To360AndTurnForward) {
    TestWorld world;
    GameObject& o = GameObject::Create("O");
    o.transform().SetEulerAngles(GetParam().degrees);
    // The angles are in degrees and pass through a rotation and back, hence a wider tolerance than
    // for the unit direction.
    ExpectNear(o.transform().eulerAngles(), GetParam().degrees, 1e-2f);
    ExpectNear(o.transform().forward(), GetParam().forward);
}

// A positive X angle tips forward down: 30 degrees gives y = -sin 30 = -0.5 and z = cos 30 =
// 0.866. In the last case X 330 raises it to y = 0.5, and the remaining 0.866 is split by Y 45
// into 0.612 on x and z. The Z roll of 10 turns about forward itself and leaves it unchanged.
INSTANTIATE_TEST_SUITE_P(Turns, EulerTest,
                         ::testing::Values(EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, 270, 0}, {-1, 0, 0}},
                                           EulerCase{{0, 180, 0}, {0, 0, -1}},
                                           EulerCase{{30, 0, 0}, {0, -0.5f, 0.8660254f}},
                                           EulerCase{{330, 45, 10}, {0.6123724f, 0.5f, 0.6123724f}}),
                         [](const ::testing::TestParamInfo<EulerCase>& info) {
                             // The name is built from the angles, so two cases with equal angles
                             // would clash, as test names within a suite must be unique.
                             const glm::vec3& d = info.param.degrees;
                             return CaseName("X", d.x, "Y", d.y, "Z", d.z);
                         });

TEST(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalLayout) {
    TestWorld world;
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& a = GameObject::Create("A");
    a.transform().SetPosition({1, 2, 3});
    // With true the world position survives, so the local one is recomputed under the turned
    // parent.
    a.transform().SetParent(&parent.transform(), true);
    ExpectNear(a.transform().position(), {1, 2, 3});
    GameObject& b = GameObject::Create("B");
    b.transform().SetLocalPosition({0, 0, 1});
    // With false the local (0, 0, 1) is kept and reinterpreted: one unit along the parent's
    // forward from x = 10 gives x = 11.
    b.transform().SetParent(&parent.transform(), false);
    ExpectNear(b.transform().position(), {11, 0, 0});  // parent's forward is +X
    EXPECT_EQ(parent.transform().Find("B"), &b.transform());
    EXPECT_EQ(parent.transform().GetChild(0), &a.transform());
    // An index past the last child yields null and a log line, not a failure.
    EXPECT_EQ(parent.transform().GetChild(5), nullptr);
    EXPECT_TRUE(world.Logged("has no child 5"));
}

TEST(TransformTest, ANewTransformInTheStorageOfAnEndedOneReadsTheIdentityPose) {
    TestWorld world;
    // A moved, turned and scaled object and its child read every part of their world
    // pose, so that it is kept, and end; the next two objects take their storage.
    GameObject& old = GameObject::Create("Old");
    old.transform().SetPosition({5, 6, 7});
    old.transform().SetEulerAngles({10, 20, 30});
    old.transform().SetLocalScale({2, 3, 4});
    GameObject& oldChild = GameObject::Create("OldChild", &old.transform());
    oldChild.transform().SetLocalPosition({1, 1, 1});
    for (Transform* t : {&old.transform(), &oldChild.transform()}) {
        (void)t->localToWorldMatrix();
        (void)t->InverseTransformPoint({1, 2, 3});
        (void)t->rotation();
        (void)t->lossyScale();
    }
    Destroy(&old);
    world.Step(0.1f);
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.transform());
    for (Transform* t : {&root.transform(), &child.transform()}) {
        // The matrix is compared exactly, since a pose left over from the ended object must not
        // show even slightly; the derived readings allow for rounding.
        EXPECT_EQ(t->localToWorldMatrix(), glm::mat4(1.f)) << t->gameObject().name;
        ExpectNear(t->position(), {0, 0, 0});
        ExpectNear(t->TransformPoint({1, 2, 3}), {1, 2, 3});
        ExpectNear(t->InverseTransformPoint({1, 2, 3}), {1, 2, 3});
        ExpectNear(t->forward(), {0, 0, 1});
        ExpectNear(t->lossyScale(), {1, 1, 1});
    }
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
    TestWorld world;
    GameObject& o = GameObject::Create("O");
    o.transform().SetPosition({0, 0, 0});
    o.transform().LookAt(glm::vec3(0, 0, -5));
    ExpectNear(o.transform().forward(), {0, 0, -1});
    // A half turn about X would also point forward at -Z but leave up at -Y, so this check tells
    // the two apart.
    ExpectNear(o.transform().up(), {0, 1, 0});
    // The direction is normalised: (3, 4, 0) has length 5, giving (0.6, 0.8, 0).
    o.transform().LookAt(glm::vec3(3, 4, 0));
    ExpectNear(o.transform().forward(), {0.6f, 0.8f, 0});
}

TEST(TransformTest, ParentInactiveMeansChildInactiveInHierarchy) {
    TestWorld world;
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Deactivating the parent never touched the child's own flag, so detaching is enough to make
    // the child active again.
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

}  // namespace
}  // namespace rf::test
