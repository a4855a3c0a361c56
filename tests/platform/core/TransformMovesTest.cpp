/*
 * Checks how the world poses of a transform tree are kept and how moves of followed transforms are
 * reported. A MoveList follows transforms on one MoveChannel; a move of an ancestor puts the
 * followed descendants on the list, and draining it yields each of them once. The list tests drain
 * once right after following, because following itself makes an entry. World matrices are computed
 * when they are read, so the cost tests compare differences of the Transform::worldComputations
 * counter around a batch of reads.
 */
#include "platform/core/GameObject.h"
#include "platform/core/MoveList.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rf::test {
namespace {

// Drains the list and returns only live transforms. An entry whose transform was destroyed comes
// out as null, so the nulls are erased here and the sizes the tests compare count real moves. A
// second call returns only what moved since the first.
std::vector<Transform*> Taken(MoveList& list) {
    std::vector<Transform*> out;
    list.TakeInto(out);
    std::erase(out, nullptr);
    return out;
}

bool Has(const std::vector<Transform*>& list, const Transform& t) {
    return std::find(list.begin(), list.end(), &t) != list.end();
}

// A parent with two children and a grandchild, and an unrelated object beside them.
struct Family {
    // Members are initialised in declaration order, so the parent exists before A and B take its
    // transform, and A before the grandchild does. Reordering these lines would use a reference
    // before it is bound.
    GameObject& parent = GameObject::Create("Parent");
    GameObject& a = GameObject::Create("A", &parent.transform());
    GameObject& b = GameObject::Create("B", &parent.transform());
    GameObject& grandchild = GameObject::Create("Grandchild", &a.transform());
    GameObject& stranger = GameObject::Create("Stranger");
};

TEST(TransformMovesTest, AMovedParentRecomputesEachChildsWorldMatrixOnceAndListsIt) {
    TestWorld world;
    Family f;
    f.a.transform().SetLocalPosition({1, 0, 0});
    f.grandchild.transform().SetLocalPosition({0, 0, 2});
    MoveList list(MoveChannel::Render);
    for (GameObject* o : {&f.a, &f.b, &f.grandchild, &f.stranger}) list.Follow(o->transform(), o);
    // Reading every position brings the world poses up to date, so the moves below start from kept
    // poses.
    for (GameObject* o : {&f.a, &f.b, &f.grandchild, &f.stranger}) (void)o->transform().position();
    EXPECT_EQ(Taken(list).size(), 4u);  // following lists a transform once, to start from

    f.parent.transform().SetPosition({10, 0, 0});
    f.parent.transform().SetEulerAngles({0, 90, 0});  // two writes, one move to take up
    const auto moved = Taken(list);
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_TRUE(Has(moved, f.a.transform()) && Has(moved, f.b.transform()) &&
                Has(moved, f.grandchild.transform()));
    EXPECT_FALSE(Has(moved, f.stranger.transform()));

    // Each child's world matrix is computed once however often it is read.
    const auto before = Transform::worldComputations();
    for (int i = 0; i < 5; ++i) {
        for (GameObject* o : {&f.a, &f.b, &f.grandchild}) (void)o->transform().localToWorldMatrix();
    }
    // Fifteen reads cost four computations: the parent is never read directly, but its matrix is
    // needed for the chain.
    EXPECT_EQ(Transform::worldComputations() - before, 4u);  // the parent and its three
    // Under the parent the grandchild sits at A's (1, 0, 0) plus its own (0, 0, 2), that is (1, 0,
    // 2). A 90 degree turn about Y takes +Z to +X and +X to -Z, giving (2, 0, -1), and the
    // parent's position adds 10 to x.
    const glm::vec3 p = f.grandchild.transform().position();
    EXPECT_NEAR(p.x, 12.f, 1e-4f);  // the parent faces +X: A's +X offset is world -Z
    EXPECT_NEAR(p.z, -1.f, 1e-4f);
}

TEST(TransformMovesTest, AnUnmovedSubtreeCostsNothing) {
    TestWorld world;
    Family f;
    MoveList list(MoveChannel::Physics);
    list.Follow(f.grandchild.transform(), nullptr);
    list.Follow(f.stranger.transform(), nullptr);
    (void)f.grandchild.transform().localToWorldMatrix();
    (void)f.stranger.transform().localToWorldMatrix();
    (void)Taken(list);

    const auto before = Transform::worldComputations();
    const auto serial = f.grandchild.transform().worldSerial();
    f.stranger.transform().SetLocalPosition({3, 0, 0});
    f.b.transform().SetLocalPosition({0, 1, 0});  // a sibling branch moves
    for (int i = 0; i < 10; ++i) (void)f.grandchild.transform().position();
    // Neither B nor the stranger is an ancestor of the grandchild, so ten reads reuse the kept
    // pose and its serial stays the same.
    EXPECT_EQ(Transform::worldComputations() - before, 0u);
    EXPECT_EQ(f.grandchild.transform().worldSerial(), serial);
    // B moved too but is not followed, so only the stranger is listed.
    const auto moved = Taken(list);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &f.stranger.transform());
}

TEST(TransformMovesTest, ReparentingAndLosingAParentMoveTheSubtree) {
    TestWorld world;
    Family f;
    GameObject& other = GameObject::Create("Other");
    other.transform().SetPosition({0, 5, 0});
    MoveList list(MoveChannel::Audio);
    list.Follow(f.grandchild.transform(), nullptr);
    (void)Taken(list);

    // With false the local pose is kept. A and the grandchild both have zero local positions, so
    // the grandchild lands at Other's height of 5.
    f.a.transform().SetParent(&other.transform(), false);
    EXPECT_EQ(Taken(list).size(), 1u);
    EXPECT_NEAR(f.grandchild.transform().position().y, 5.f, 1e-5f);

    Destroy(&other);
    // A must leave Other before the Step that carries out the destruction, or it would end with
    // it. With true the world pose is kept, so the height stays 5 without the parent.
    f.a.transform().SetParent(nullptr, true);
    world.Step();
    EXPECT_NEAR(f.grandchild.transform().position().y, 5.f, 1e-5f);
    Destroy(&f.a);  // the grandchild goes with it: its entry is left empty
    world.Step();
    EXPECT_TRUE(Taken(list).empty());
    EXPECT_EQ(list.followed(), 0u);
}

// Rebuilds the local matrix as translation times rotation times scale, so a point is scaled first
// and moved last.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.f), t.localScale());
}

TEST(TransformMovesTest, KeptWorldMatricesAreTheBitsOfTheProductUpTheChain) {
    TestWorld world;
    Family f;
    f.parent.transform().SetPosition({1.25f, -3.5f, 7.f});
    f.parent.transform().SetEulerAngles({12, 34, 56});
    f.parent.transform().SetLocalScale({2, 1, 0.5f});
    f.a.transform().SetLocalPosition({0.3f, 0.7f, -1.1f});
    f.a.transform().SetLocalEulerAngles({-20, 5, 80});
    f.grandchild.transform().SetLocalPosition({4, 4, 4});
    const Transform& g = f.grandchild.transform();
    auto chain = [&] {
        // The product is grouped from the left, parent times A first. Float multiplication is not
        // associative, and the comparisons below are exact, so another grouping could differ in
        // the last bits.
        return LocalMatrix(f.parent.transform()) * LocalMatrix(f.a.transform()) * LocalMatrix(g);
    };
    EXPECT_EQ(g.localToWorldMatrix(), chain());
    // A move of the middle of the chain is seen below it.
    f.a.transform().SetLocalPosition({0.3f, 1.7f, -1.1f});
    EXPECT_EQ(g.localToWorldMatrix(), chain());
}

}  // namespace
}  // namespace rf::test
