/*
 * Checks where a following camera settles behind its target, what may pull it in or be faded, and
 * how looking round swings it. Build makes a target at (0, 1, 0) and a camera far off at (30, 30,
 * 30), plus any scenery a test passes in; the tests then step the world and read the camera's
 * position and heading. With the stats Build uses, the place of rest is 8 m behind and 2 m above
 * the target, at (0, 3, -8), and most expectations are measured against it. Look input comes from
 * a mouse axis or from a scripted finger registered as an input source.
 */
#include "forms/CamStats.h"
#include "forms/CameraSmoothFollow.h"
#include "forms/FormsTestKit.h"
#include "platform/input/Input.h"
#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/view/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace rf::test {
namespace {

class FollowTest : public ::testing::Test {
protected:
    TestWorld world;
    CameraSmoothFollow* follow = nullptr;
    GameObject* target = nullptr;

    // Everything is created inside the load callback, so `follow` and `target` are null until
    // Build has run. A test that wants to change the camera does so after this call.
    void Build(bool stats, std::function<void()> scenery = {}) {
        world.Load("Follow", [&, stats, scenery] {
            target = &GameObject::Create("Target");
            target->transform().SetPosition({0, 1, 0});
            if (stats) {
                auto& s = target->AddComponent<CamStats>();
                s.distance = 8.f;
                s.height = 2.f;
                s.heightDamping = 50.f;
                // Deliberately different from the camera's own 10, so a test can see that this one
                // value is not taken over from the target.
                s.rotationDamping = 1.f;
            }
            GameObject& cam = GameObject::Create("Camera");
            cam.transform().SetPosition({30, 30, 30});
            follow = &cam.AddComponent<CameraSmoothFollow>();
            // The stats are already on the target when it is assigned here, so the camera finds
            // them when it takes its values. Tests read those values right after Build, without a
            // step.
            follow->target = &target->transform();
            if (scenery) scenery();
        });
    }
};

TEST_F(FollowTest, TakesDistanceHeightAndDampingFromTheTargetButKeepsItsRotationDamping) {
    Build(true);
    EXPECT_EQ(follow->distance, 8.f);
    EXPECT_EQ(follow->height, 2.f);
    EXPECT_EQ(follow->damping, 50.f);
    EXPECT_EQ(follow->rotationDamping, 10.f);
    world.Run(1.f);
    const glm::vec3 p = follow->transform().position();
    // Target (0, 1, 0) plus 2 up and 8 back gives (0, 3, -8). One second is long enough for the
    // camera to arrive there from (30, 30, 30).
    EXPECT_NEAR(p.x, 0.f, 0.01f);
    EXPECT_NEAR(p.y, 3.f, 0.01f);
    EXPECT_NEAR(p.z, -8.f, 0.01f);
    // Looking from (0, 3, -8) to the target is the direction (0, -2, 8), whose forward part is 8 /
    // 8.25 = 0.97. The slight downward tilt is why the limit is 0.95 and not 1.
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::vec3(0, 0, 1)), 0.95f);
}

TEST_F(FollowTest, ATargetWithoutStatsKeepsTheCamerasOwnValues) {
    Build(false);
    EXPECT_EQ(follow->distance, 3.f);
    EXPECT_EQ(follow->height, 3.f);
    EXPECT_EQ(follow->damping, 5.f);
    // Cleared before the first step, so the camera must still be exactly where it was created.
    follow->target = Ref<Transform>();
    world.Run(0.2f);  // no target: stays
    EXPECT_EQ(follow->transform().position(), glm::vec3(30, 30, 30));
}

TEST_F(FollowTest, InFrontOfTheTargetFacingItWhenNotFollowingBehind) {
    Build(true);
    follow->followBehind = false;
    follow->smoothRotation = false;
    world.Run(1.f);
    // The same 8 m, now on the target's front side: z is +8 and the view points back along -z.
    EXPECT_NEAR(follow->transform().position().z, 8.f, 0.01f);
    EXPECT_LT(glm::dot(follow->transform().forward(), glm::vec3(0, 0, 1)), -0.95f);
}

TEST_F(FollowTest, AWallBetweenPutsTheCameraOnItsSurface) {
    Build(true, [] {
        GameObject& wall = GameObject::Create("Wall");
        wall.transform().SetPosition({0, 2, -4});
        wall.AddComponent<MeshRenderer>();
        // The wall is 1 m thick around z = -4, so its faces are at -3.5 and -4.5. The camera
        // belongs on the one nearer the target, -3.5.
        wall.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    });
    // Only two steps are given, so the camera has to jump to the wall at once. If it eased in, it
    // would still be on its way from (30, 30, 30).
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_NEAR(follow->transform().position().z, -3.5f, 0.05f);
    // Pulled in, it looks straight at the target.
    const glm::vec3 toTarget = glm::normalize(glm::vec3(0, 1, 0) - follow->transform().position());
    EXPECT_GT(glm::dot(follow->transform().forward(), toTarget), 0.9999f);
}

// A barrier nobody sees (the one that holds flying forms in above a level's low edge
// wall) leaves the camera where it would be.
TEST_F(FollowTest, AnUndrawnBarrierDoesNotPullTheCameraIn) {
    Build(true, [] {
        GameObject& barrier = GameObject::Create("Barrier");
        barrier.transform().SetPosition({0, 2, -4});
        // The same box as the wall in the test above but without a MeshRenderer, so being undrawn
        // is the only difference.
        barrier.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    });
    world.Run(1.f);
    EXPECT_NEAR(follow->transform().position().z, -8.f, 0.05f);
}

TEST_F(FollowTest, OnlyTheDefaultLayerBlocksTheView) {
    Build(true, [] {
        GameObject& glass = GameObject::Create("Glass");
        // The glass is drawn and has a collider like the wall, so its layer alone keeps it from
        // blocking the view.
        glass.layer = 5;
        glass.transform().SetPosition({0, 2, -4});
        glass.AddComponent<MeshRenderer>();
        glass.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    });
    world.Run(1.f);
    EXPECT_NEAR(follow->transform().position().z, -8.f, 0.05f);
}

// A finger on the screen that a test moves.
class Finger : public InputSource {
public:
    glm::vec2 at{0.f}, moved{0.f};
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    void Poll(InputFrame& frame) override {
        if (!down) return;
        frame.touches.push_back(Touch{7, at, moved, phase});
        // The Ended touch has already been added to this frame, so the lift is reported once and
        // later polls report nothing.
        if (phase == TouchPhase::Ended) down = false;
        // A phase or movement set by a test lasts for one poll. Without this reset a single Moved
        // would be repeated on later frames and the drag would go on by itself.
        phase = TouchPhase::Stationary;
        moved = glm::vec2(0.f);
    }
};

struct LookCase {
    const char* name;
    std::function<void(TestWorld&, Finger&)> look, letGo;
};

// Puts a finger down on the right half, then drags it right `pixels` a frame.
std::function<void(TestWorld&, Finger&)> FingerDrag(float pixels) {
    return [pixels](TestWorld&, Finger& f) {
        // The first call only puts the finger down, at 80% of the width, and moves nothing. Over
        // the 20 look frames of the orbit test that leaves 19 drags, so 12 pixels a frame make 228
        // pixels.
        if (!f.down) {
            f = Finger{};
            f.down = true;
            f.at = {0.8f * static_cast<float>(Screen::width()), 300.f};
            return;
        }
        f.phase = TouchPhase::Moved;
        f.moved = {pixels, 0.f};
        f.at += f.moved;
    };
}

class OrbitTest : public FollowTest, public ::testing::WithParamInterface<LookCase> {};

// Looking round swings the camera to the target's side; let go, it eases back behind.
TEST_P(OrbitTest, SwingsRoundAndEasesBackBehindTheTarget) {
    auto finger = std::make_shared<Finger>();
    Input::AddSource(finger);
    Build(true);
    world.Run(1.f);
    ASSERT_NEAR(follow->transform().position().z, -8.f, 0.05f);
    for (int frame = 0; frame < 20; ++frame) {
        GetParam().look(world, *finger);
        world.Step(0.02f);
    }
    GetParam().letGo(world, *finger);
    // Read before another step, so a finger's Ended phase has not been polled yet and the yaw is
    // purely the result of the 20 look frames.
    EXPECT_GT(follow->orbitYaw, 30.f);
    world.Run(0.3f);
    // The view turned right: the camera stands off to the target's left, facing it.
    EXPECT_LT(follow->transform().position().x, -2.f);
    // Standing on the target's left and facing it means looking partly along +x.
    EXPECT_GT(glm::dot(follow->transform().forward(), glm::vec3(1, 0, 0)), 0.2f);
    world.Run(4.f);
    EXPECT_NEAR(follow->orbitYaw, 0.f, 1.f);
    EXPECT_NEAR(follow->transform().position().x, 0.f, 0.2f);
    EXPECT_NEAR(follow->transform().position().z, -8.f, 0.2f);
    // The source was added to the shared Input, which does not belong to this test's world; left
    // there, it would go on being polled in later tests.
    Input::RemoveSource(finger);
}

INSTANTIATE_TEST_SUITE_P(
    Look, OrbitTest,
    ::testing::Values(
        LookCase{"MouseOrRightStick", [](TestWorld& w, Finger&) { w.input().SetAxis("Mouse X", 1.f); },
                 [](TestWorld& w, Finger&) { w.input().SetAxis("Mouse X", 0.f); }},
        LookCase{"FingerDragOnTheRightHalf", FingerDrag(12.f),
                 [](TestWorld&, Finger& f) { f.phase = TouchPhase::Ended; }},
        // Twice the touch sensitivity: a drag that would swing the view too little as
        // built swings it far enough.
        LookCase{"ShortFingerDragAtDoubleTouchSensitivity",
                 [drag = FingerDrag(4.f)](TestWorld& w, Finger& f) {
                     Input::SetTouchSensitivity(2.f);
                     drag(w, f);
                 },
                 [](TestWorld&, Finger& f) { f.phase = TouchPhase::Ended; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowTest, AFingerOnTheJoysticksHalfDoesNotLook) {
    auto finger = std::make_shared<Finger>();
    Input::AddSource(finger);
    Build(true);
    finger->down = true;
    // Well inside the left half. Only `moved` changes in the loop below, so the finger never
    // crosses to the looking half however far it claims to drag.
    finger->at = {100.f, 100.f};
    world.Step(0.02f);
    for (int frame = 0; frame < 10; ++frame) {
        finger->phase = TouchPhase::Moved;
        finger->moved = {20.f, 0.f};
        world.Step(0.02f);
    }
    EXPECT_EQ(follow->orbitYaw, 0.f);
    Input::RemoveSource(finger);
}

// While the player looks round, the target turning under the camera leaves the view
// where the player put it.
TEST_F(FollowTest, WhileLookingTheViewKeepsItsHeadingWhenTheTargetTurns) {
    Build(true);
    // Longer than the test runs, so easing back behind the target cannot affect the yaw that is
    // compared.
    follow->orbitReturnDelay = 10.f;
    world.Run(1.f);
    // Small enough to turn the view hardly at all, yet not zero, so the camera goes on treating
    // the player as looking.
    world.input().SetAxis("Mouse X", 0.01f);  // the player's hand on the mouse
    world.Step(0.02f);
    const float heading = follow->orbitYaw;
    target->transform().SetRotation(Transform::QuatFromEuler({0, 90, 0}));
    world.Run(1.f);
    world.input().SetAxis("Mouse X", 0.f);
    // The yaw is relative to the target's heading, so a target turning +90 must lower it by 90 for
    // the view to stay put. The remainder folds full turns away: from heading 0, a yaw of 270
    // differs from -90 by 360 and counts as 0.
    EXPECT_NEAR(std::remainder(follow->orbitYaw - (heading - 90.f), 360.f), 0.f, 3.f);
    EXPECT_NEAR(follow->transform().position().z, -8.f, 0.3f);
}

// Enemies never pull the camera in; one that stands between is seen through until it
// moves away.
TEST_F(FollowTest, AnEnemyBetweenIsFadedAndGetsItsColourBack) {
    GameObject* enemy = nullptr;
    Build(true, [&] {
        enemy = &GameObject::Create("Enemy");
        enemy->layer = 8;
        enemy->transform().SetPosition({0, 2, -4});
        enemy->AddComponent<BoxCollider>().SetSize({3, 3, 1});
        enemy->AddComponent<MeshRenderer>().SetColor({1, 0, 0, 1});
    });
    // A mask with one bit for each layer; bit 8 matches the enemy's layer 8.
    follow->fadeLayers = 1u << 8;
    world.Run(1.f);
    EXPECT_NEAR(follow->transform().position().z, -8.f, 0.05f);
    auto* mesh = enemy->GetComponent<MeshRenderer>();
    EXPECT_LT(mesh->material().color.w, 0.5f);
    enemy->transform().SetPosition({20, 2, -4});
    world.Run(0.1f);
    EXPECT_EQ(mesh->material().color.w, 1.f);
}

// Every mesh of the enemy's body fades, its parts' as well; a part switched off is
// left as it is.
TEST_F(FollowTest, AnEnemyBetweenFadesEveryShownPart) {
    GameObject* enemy = nullptr;
    MeshRenderer *arm = nullptr, *hidden = nullptr;
    Build(true, [&] {
        enemy = &GameObject::Create("Enemy");
        enemy->layer = 8;
        enemy->transform().SetPosition({0, 2, -4});
        enemy->AddComponent<BoxCollider>().SetSize({3, 3, 1});
        // The three meshes start with different alphas, 0.8, 0.6 and 0.9, so giving one mesh
        // another's value, or plain 1, would be noticed.
        enemy->AddComponent<MeshRenderer>().SetColor({1, 0, 0, 0.8f});
        // The arm has no collider and is not put on layer 8, so it can only fade by being found
        // through the enemy it hangs on.
        arm = &GameObject::Create("Arm", &enemy->transform()).AddComponent<MeshRenderer>();
        arm->SetColor({0, 1, 0, 0.6f});
        GameObject& off = GameObject::Create("Off", &enemy->transform());
        hidden = &off.AddComponent<MeshRenderer>();
        hidden->SetColor({0, 0, 1, 0.9f});
        off.SetActive(false);
    });
    follow->fadeLayers = 1u << 8;
    world.Run(1.f);
    auto* body = enemy->GetComponent<MeshRenderer>();
    EXPECT_LT(body->material().color.w, 0.5f);
    EXPECT_LT(arm->material().color.w, 0.5f);
    // Compared exactly while the others are faded, so the hidden part must not have been touched
    // at all, not merely restored later.
    EXPECT_EQ(hidden->material().color.w, 0.9f);
    enemy->transform().SetPosition({20, 2, -4});
    world.Run(0.1f);
    // Each gets back its own colour.
    EXPECT_EQ(body->material().color.w, 0.8f);
    EXPECT_EQ(arm->material().color.w, 0.6f);
    EXPECT_EQ(hidden->material().color.w, 0.9f);
}

}  // namespace
}  // namespace rf::test
