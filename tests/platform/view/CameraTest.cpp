/*
 * Checks which camera counts as the main one, and how a camera turns world positions into view
 * space, screen points and a projection. The selection test switches cameras off and on and asks
 * again after every change. The matrix tests place one camera and compare a few points whose
 * results can be worked out by hand. World space has +Z ahead of an unrotated camera, while view
 * space has -Z ahead, so the view matrix flips that axis.
 */
#include "platform/core/GameObject.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace rf::test {
namespace {

class CameraTest : public ::testing::Test {
protected:
    TestWorld world;

    static Camera& MakeCamera(const char* name, float depth) {
        auto& c = GameObject::Create(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

// The highest depth value wins among cameras that are enabled and on an active object. Equal
// depths go to the one made first, whatever the order of enabling.
TEST_F(CameraTest, MainIsTheDeepestUsableCameraAndTheFirstMadeOnATie) {
    Camera *low = nullptr, *high = nullptr, *tie = nullptr;
    // With no camera at all the answer is null, so callers have to check for it.
    EXPECT_EQ(Camera::main(), nullptr);
    world.Load("Level", [&] {
        low = &MakeCamera("Low", -1);
        high = &MakeCamera("High", 2);
        tie = &MakeCamera("Tie", 2);
    });
    EXPECT_EQ(Camera::main(), high);
    high->SetEnabled(false);
    EXPECT_EQ(Camera::main(), tie);
    tie->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), low);
    tie->gameObject().SetActive(true);
    high->SetEnabled(true);  // enabled after Tie, but made before it
    EXPECT_EQ(Camera::main(), high);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{low, high, tie}));
    // Starts with stale entries to show that they are not kept in front of the new ones.
    std::vector<Camera*> kept{tie, tie};  // a kept list is cleared, then filled the same way
    Camera::allCameras(kept);
    EXPECT_EQ(kept, (std::vector<Camera*>{low, high, tie}));
    Destroy(&high->gameObject());
    // Lets the destruction take effect; the pointer to the destroyed camera is not used after
    // this.
    world.Step();
    EXPECT_EQ(Camera::main(), tie);
}

TEST_F(CameraTest, ViewKeepsTheGameAxesAndScreenPointsFollow) {
    Camera* camera = nullptr;
    world.Load("Level", [&] {
        camera = &MakeCamera("Main", 0);
        camera->transform().SetPosition({0, 0, -10});
    });
    const glm::mat4 view = camera->ViewMatrix();
    // The camera stands at z = -10, so the origin is 10 units ahead of it and comes out at -10.
    EXPECT_EQ(glm::vec3(view * glm::vec4(0, 0, 0, 1)), glm::vec3(0, 0, -10));  // ahead is -Z
    EXPECT_EQ(glm::vec3(view * glm::vec4(1, 2, -10, 1)), glm::vec3(1, 2, 0));  // right and up stay

    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(centre.x, Screen::width() / 2.f);
    EXPECT_FLOAT_EQ(centre.y, Screen::height() / 2.f);
    // The third value is the distance ahead in world units, not a depth between 0 and 1; it turns
    // negative for a point behind the camera, as checked below.
    EXPECT_FLOAT_EQ(centre.z, 10.f);
    const glm::vec3 right = camera->WorldToScreenPoint({3, 1, 0});
    EXPECT_GT(right.x, centre.x);
    EXPECT_GT(right.y, centre.y);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.f);

    camera->transform().SetEulerAngles({0, 90, 0});  // now facing +X
    // The point lies 5 units along +X from the camera, so it is straight ahead. The rotation
    // brings in rounding, hence the tolerance.
    const glm::vec3 ahead = glm::vec3(camera->ViewMatrix() * glm::vec4(5, 0, -10, 1));
    EXPECT_NEAR(ahead.x, 0.f, 1e-4f);
    EXPECT_NEAR(ahead.z, -5.f, 1e-4f);
}

TEST_F(CameraTest, ProjectionIsAPerspectiveThatToleratesBadValues) {
    Camera* camera = nullptr;
    world.Load("Level", [&] { camera = &MakeCamera("Main", 0); });
    // The camera's values are left untouched, so this also fixes its defaults: 60 degrees, near
    // plane 0.3 and far plane 1000.
    const glm::mat4 expected = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 1000.f);
    const glm::mat4 projection = camera->ProjectionMatrix(16.f / 9.f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(projection[c][r], expected[c][r], 1e-5f);
    camera->nearClipPlane = 0.f;
    camera->farClipPlane = -5.f;
    // A near plane of zero, a far plane behind it and an aspect of zero, which a plain perspective
    // formula would divide by. The entries need only be finite; no particular matrix is expected.
    const glm::mat4 guarded = camera->ProjectionMatrix(0.f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(guarded[c][r]));
}

}  // namespace
}  // namespace rf::test
