#include "forms/CameraSmoothFollow.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"
#include "scenes/GameScenes.h"
#include "support/SceneButtons.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace rf::test {
namespace {

bool IsUnder(const Transform& t, const Transform& root) {
    for (const Transform* at = &t; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

// The shipped level played through its controls and the scripted joystick and look
// axes, with the view checked on every frame: there is a camera, the form in play
// (or the transformation model) lies inside the picture, and nothing opaque stands
// between the camera and it.
class FollowCameraCourseTest : public ::testing::Test {
protected:
    TestWorld world;
    int framesChecked = 0;
    int framesFailed = 0;
    std::string firstFailure;

    void LoadLevel() {
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
        world.Step(0.02f);
        world.Run(0.5f);
    }
    static GameManager& Manager() { return *GameManager::instance; }
    void Click(std::string_view name) {
        Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->Click()) << name;
    }
    void Hold(std::string_view name, bool down) {
        Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        down ? b->PointerDown() : b->PointerUp();
    }
    void Axes(float h, float v, float lookX = 0.f) {
        world.input().SetAxis("Horizontal", h);
        world.input().SetAxis("Vertical", v);
        world.input().SetAxis("Mouse X", lookX);
    }

    // What the player sees of: the transformation model while it plays, else the form.
    static GameObject* Shown() {
        GameObject* model = Manager().robotTransform.Get();
        if (model && model->activeInHierarchy()) return model;
        return Manager().activePlayer.Get();
    }

    // The box around every shown mesh of the object.
    static bool Bounds(GameObject& form, glm::vec3& low, glm::vec3& high) {
        low = glm::vec3(1e9f);
        high = glm::vec3(-1e9f);
        bool any = false;
        for (MeshRenderer* mesh : form.GetComponentsInChildren<MeshRenderer>()) {
            // Flat shadows and decals lie on the ground and are no part of the body.
            if (!mesh->isVisible() || mesh->shape == PrimitiveShape::Quad || mesh->shape == PrimitiveShape::Plane)
                continue;
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                      corner & 4 ? 0.5f : -0.5f};
                const glm::vec3 p = mesh->transform().TransformPoint(local);
                low = glm::min(low, p);
                high = glm::max(high, p);
                any = true;
            }
        }
        return any;
    }

    void Fail(const std::string& what) {
        ++framesFailed;
        if (firstFailure.empty()) firstFailure = what;
    }

    static std::string Describe(Camera& camera, glm::vec3 low, glm::vec3 high) {
        const glm::vec3 c = camera.transform().position();
        const glm::vec3 f = camera.transform().forward();
        char text[300];
        std::snprintf(text, sizeof text,
                      "camera %s at (%.1f %.1f %.1f) looking (%.2f %.2f %.2f), bounds (%.1f %.1f %.1f)-(%.1f %.1f %.1f)",
                      camera.gameObject().name.c_str(), c.x, c.y, c.z, f.x, f.y, f.z, low.x, low.y, low.z, high.x,
                      high.y, high.z);
        return text;
    }

    void CheckFrame(const char* leg) {
        ++framesChecked;
        const std::string at = std::string(leg) + ", frame " + std::to_string(framesChecked) + ": ";
        Camera* camera = Camera::main();
        if (!camera) return Fail(at + "no enabled camera");
        GameObject* form = Shown();
        if (!form || !form->activeInHierarchy()) return Fail(at + "no form shown");
        glm::vec3 low, high;
        if (!Bounds(*form, low, high)) return Fail(at + form->name + " has no mesh");

        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                              corner & 4 ? high.z : low.z};
            const glm::vec3 s = camera->WorldToScreenPoint(p);
            if (s.z < camera->nearClipPlane || s.x < 0.f || s.x > w || s.y < 0.f || s.y > h)
                return Fail(at + form->name + " out of the picture at (" + std::to_string(s.x) + ", " +
                            std::to_string(s.y) + ", " + std::to_string(s.z) + ") " + Describe(*camera, low, high));
        }

        const glm::vec3 eye = camera->transform().position();
        // The form's upper body: above its origin, two thirds of the way up.
        const glm::vec3 root = form->transform().position();
        const glm::vec3 middle{root.x, low.y + (high.y - low.y) * 0.67f, root.z};
        const glm::vec3 line = middle - eye;
        const float length = glm::length(line);
        if (length < 1e-3f) return;
        for (const RaycastHit& hit : Physics::RaycastAll(eye, line / length, length, kAllLayers,
                                                         QueryTriggers::Ignore)) {
            Transform& hitAt = hit.collider->transform();
            if (IsUnder(hitAt, form->transform())) continue;
            // What was hit hides the form only where it is drawn: its own meshes or its
            // parts' (the barrier above the low edge wall that holds flying forms in
            // has none, though the level it belongs to has many).
            for (MeshRenderer* mesh : hitAt.gameObject().GetComponentsInChildren<MeshRenderer>())
                if (mesh->isVisible() && mesh->material.color.w >= 1.f && hit.distance < length - 0.5f)
                    return Fail(at + "\"" + hitAt.gameObject().name + "\" stands between the camera and " +
                                form->name + " " + Describe(*camera, low, high));
        }
    }

    void Run(const char* leg, float seconds) {
        for (float t = 0.f; t < seconds; t += 0.02f) {
            world.Step(0.02f);
            CheckFrame(leg);
        }
    }
};

// Every form in turn: the robot walks, turns on the spot, looks round and steps back;
// the car and the bus drive; the dragon walks, flies and lands; the tree turns and walks.
TEST_F(FollowCameraCourseTest, WalkTurnDriveAndFlyKeepTheFormInView) {
    LoadLevel();
    world.ClearLogs();
    GameObject* robot = Manager().RobotPlayer.Get();

    Axes(0, 1);
    Run("walk", 2.f);
    // Turning on the spot turns the robot and the view swings round behind it.
    const float yaw = robot->transform().eulerAngles().y;
    Axes(1, 0);
    Run("turn on the spot", 1.f);
    EXPECT_GT(std::abs(std::remainder(robot->transform().eulerAngles().y - yaw, 360.f)), 60.f);
    Axes(-1, 1);
    Run("walk and turn", 2.f);
    // Looking round with the mouse, then walking where the camera looks.
    Axes(0, 0, 4.f);
    Run("look round", 0.5f);
    Axes(0, 1);
    Run("walk where the camera looks", 2.f);
    Axes(0, -1);
    Run("step back", 1.f);
    Axes(0, 0);
    Run("let go", 1.5f);

    Click("ToCAR");
    Run("to the car", 3.2f);
    Axes(0.5f, 1);
    Run("drive", 3.f);
    Axes(0, 0);
    Click("TorvoToRobot");
    Run("back to the robot", 3.2f);

    Click("ToDRAGON");
    Run("to the dragon", 3.2f);
    Axes(0, 1);
    Run("dragon walks", 1.f);
    Axes(0, 0);
    Click("FlyButton");
    Hold("DragonUp", true);
    Run("take off", 1.f);
    Hold("DragonUp", false);
    Axes(0.6f, 1);
    Run("fly", 2.5f);
    Axes(0, 0);
    Hold("DragonDown", true);
    for (int i = 0; i < 400 && Manager().isDragonFly; ++i) Run("land", 0.02f);
    if (Button* down = ButtonNamed("DragonDown")) down->PointerUp();
    Click("DragonToRobot");
    Run("back from the dragon", 3.5f);


    Click("ToBUS");
    Run("to the bus", 3.2f);
    Axes(-0.4f, 1);
    Run("bus drives", 3.f);
    Axes(0, 0);
    Click("TorvoToRobot");
    Run("back from the bus", 3.2f);

    Click("ToTREE");
    Run("to the tree", 3.2f);
    Axes(1, 0);
    Run("tree turns", 1.f);
    Axes(0, 1, -3.f);
    Run("tree walks and looks", 2.f);
    Axes(0, 0);
    Click("TreeToRobot");
    Run("last transformation", 3.5f);

    EXPECT_GT(framesChecked, 1700);
    EXPECT_EQ(framesFailed, 0) << firstFailure;
    EXPECT_FALSE(world.Logged("no camera in the scene"));
}

// The transformation is framed by its own camera, which starts where the form's view
// was and hands its view back to the next form's camera, so neither change is a cut.
TEST_F(FollowCameraCourseTest, TheTransformationHasItsOwnCameraAndNoCut) {
    LoadLevel();
    Camera* before = Camera::main();
    ASSERT_NE(before, nullptr);
    const glm::vec3 from = before->transform().position();
    Click("ToCAR");
    Camera* framing = Camera::main();
    ASSERT_NE(framing, nullptr);
    EXPECT_EQ(framing->gameObject().name, "TransformCamera");
    EXPECT_LT(glm::distance(framing->transform().position(), from), 1e-3f);
    auto* follow = framing->GetComponent<CameraSmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target.Get(), &Manager().robotTransform->transform());

    glm::vec3 last = framing->transform().position();
    float largestStep = 0.f;
    for (int frame = 0; frame < 200; ++frame) {
        world.Step(0.02f);
        Camera* now = Camera::main();
        ASSERT_NE(now, nullptr) << "frame " << frame;
        largestStep = std::max(largestStep, glm::distance(now->transform().position(), last));
        last = now->transform().position();
    }
    EXPECT_EQ(Camera::main()->gameObject().name, "TorvoCamera");
    EXPECT_FALSE(Manager().transformCamera->activeSelf());
    EXPECT_LT(largestStep, 1.5f) << "the view jumped";
}

}  // namespace
}  // namespace rf::test
