#include "forms/CameraSmoothFollow.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/view/Camera.h"
#include "platform/view/Screen.h"
#include "scenes/EnemyPrefabs.h"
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
            if (!mesh->isVisible() || mesh->shape() == PrimitiveShape::Quad ||
                mesh->shape() == PrimitiveShape::Plane)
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
        const std::string leg = what.substr(0, what.find(','));
        if (firstFailure.find(leg + ",") == std::string::npos) firstFailure += what + "\n";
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
                if (mesh->isVisible() && mesh->material().color.w >= 1.f &&
                    hit.distance < length - 0.5f)
                    return Fail(at + "\"" + hitAt.gameObject().name + "\" stands between the camera and " +
                                form->name + " " + Describe(*camera, low, high));
        }
    }

    static constexpr float kFrame = 0.02f;
    int wallLegs = 0;
    int framesNearEnemy = 0;

    void Run(const char* leg, float seconds) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            // The course is about the view: the player is not destroyed on the way.
            Manager().playerHealth = 100.f;
            world.Step(kFrame);
            CheckFrame(leg);
            if (framesChecked % 10 == 0 && EnemyNear(12.f)) framesNearEnemy += 10;
        }
    }

    bool EnemyNear(float within) const {
        GameObject* form = Shown();
        if (!form) return false;
        const glm::vec3 at = form->transform().position();
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->layer == enemy_prefabs::kEnemyLayer && object->activeInHierarchy() &&
                glm::distance(object->transform().position(), at) < within)
                return true;
        return false;
    }

    // Puts the form in play (as a cut of the course, not a move of the player) just out
    // from the face of the nearest building, its back to it, so that where its camera
    // would stand lies inside the building; then lets the view settle before the
    // course goes on checking.
    void BackToABuilding(const char* leg) {
        GameObject* form = Manager().activePlayer.Get();
        ASSERT_NE(form, nullptr) << leg;
        const glm::vec3 from = form->transform().position();
        GameObject* nearest = nullptr;
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name.starts_with("Building_") && object->activeInHierarchy() &&
                (!nearest || glm::distance(object->transform().position(), from) <
                                 glm::distance(nearest->transform().position(), from)))
                nearest = object;
        ASSERT_NE(nearest, nullptr) << leg;
        const glm::vec3 centre = nearest->transform().position();
        const glm::vec3 half = nearest->transform().lossyScale() * 0.5f;
        // The face toward the middle of the level (the street between a building and
        // the edge wall is narrow), its outward normal along x or z.
        glm::vec3 off = -centre;
        off.y = 0.f;
        const bool alongX = std::abs(off.x) / half.x > std::abs(off.z) / half.z;
        const glm::vec3 normal = alongX ? glm::vec3(off.x > 0 ? 1 : -1, 0, 0) : glm::vec3(0, 0, off.z > 0 ? 1 : -1);
        const float clearance = Manager().isDragonFly ? 3.f : 2.5f;
        glm::vec3 place = centre + normal * ((alongX ? half.x : half.z) + clearance);
        place.y = Manager().isDragonFly ? std::min(from.y, 2.f * half.y - 2.f) : from.y + 0.2f;
        // Along the face to the side nearer the form, so the place is on the street.
        const glm::vec3 side = alongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        place += side * std::clamp(glm::dot(off, side), -0.8f * glm::dot(half, side), 0.8f * glm::dot(half, side));
        form->transform().SetPositionAndRotation(
            place, glm::quat(glm::radians(glm::vec3(0.f, glm::degrees(std::atan2(normal.x, normal.z)), 0.f))));
        if (auto* body = form->GetComponent<Rigidbody>()) {
            body->SetVelocity(glm::vec3(0.f));
            body->SetAngularVelocity(glm::vec3(0.f));
        }
        Axes(0, 0);
        world.Run(1.f);
        // Still there: backed against the face, with the camera between it and the wall
        // or lifted over it.
        const glm::vec3 now = form->transform().position();
        EXPECT_LT(glm::distance(glm::vec2(now.x, now.z), glm::vec2(place.x, place.z)), 3.f) << leg;
        ++wallLegs;
        CheckFrame(leg);
    }
};

// Two minutes of the shipped level, every form in turn, with the enemies let in: the
// robot walks, turns on the spot, looks round, steps back, and turns with its back to a
// building; the car and the bus drive, turn hard and start off backed against a
// building; the dragon walks, flies, turns in the air beside a building and lands;
// the tree turns and walks beside a building; the robot ends walking among the
// enemies.
TEST_F(FollowCameraCourseTest, ATwoMinuteCourseKeepsEveryFormInView) {
    LoadLevel();
    world.ClearLogs();
    Manager().HideInfoPanel();  // the enemies come 2 s later
    GameObject* robot = Manager().RobotPlayer.Get();

    Axes(0, 1);
    Run("walk", 4.f);
    // Turning on the spot turns the robot and the view swings round behind it.
    const float yaw = robot->transform().eulerAngles().y;
    Axes(1, 0);
    Run("turn on the spot", 1.f);
    EXPECT_GT(std::abs(std::remainder(robot->transform().eulerAngles().y - yaw, 360.f)), 60.f);
    Run("turn on the spot", 2.f);
    Axes(-1, 1);
    Run("walk and turn", 3.f);
    // Looking round with the mouse, then walking where the camera looks.
    Axes(0, 0, 4.f);
    Run("look round", 1.f);
    Axes(0, 1);
    Run("walk where the camera looks", 3.f);
    Axes(0, -1);
    Run("step back", 2.f);
    Axes(0, 0);
    Run("let go", 1.5f);
    BackToABuilding("robot at a wall");
    Axes(1, 0);
    Run("robot turns at a wall", 3.f);
    Axes(0, 0, -4.f);
    Run("robot looks round at a wall", 1.f);
    // Off the wall into the street before the car comes: a car that arrives overlapping
    // a building sinks into the ground (a fault of its own, not the view's).
    BackToABuilding("robot backed to a wall");
    Axes(0, 1);
    Run("robot walks off a wall", 2.f);
    Click("ToCAR");
    Run("to the car", 3.2f);
    Axes(0.5f, 1);
    Run("drive", 5.f);
    Axes(1, 1);
    Run("turn hard", 3.f);
    Axes(0, 0);
    Run("roll out", 1.f);
    BackToABuilding("car at a wall");
    Axes(0, 0);
    Run("car parked at a wall", 1.f);
    Axes(0.3f, 1);
    Run("car drives off a wall", 3.f);
    Axes(0, 0);
    Click("TorvoToRobot");
    Run("back to the robot", 3.2f);

    Click("ToDRAGON");
    Run("to the dragon", 3.2f);
    Axes(0, 1);
    Run("dragon walks", 2.f);
    Axes(1, 0);
    Run("dragon turns on the spot", 1.5f);
    Axes(0, 0);
    Click("FlyButton");
    Hold("DragonUp", true);
    Run("take off", 1.5f);
    Hold("DragonUp", false);
    Axes(0.6f, 1);
    Run("fly", 4.f);
    Axes(-1, 0.5f);
    Run("fly and turn", 3.f);
    BackToABuilding("dragon beside a building");
    Axes(0.5f, 1);
    Run("dragon flies off a building", 2.f);
    Axes(0, 0);
    Hold("DragonDown", true);
    for (int i = 0; i < 400 && Manager().isDragonFly; ++i) Run("land", 0.02f);
    if (Button* down = ButtonNamed("DragonDown")) down->PointerUp();
    Click("DragonToRobot");
    Run("back from the dragon", 3.5f);

    Click("ToBUS");
    Run("to the bus", 3.2f);
    Axes(-0.4f, 1);
    Run("bus drives", 4.f);
    Axes(0, 0);
    BackToABuilding("bus at a wall");
    Run("bus parked at a wall", 1.f);
    Axes(0.5f, 1);
    Run("bus drives off a wall", 3.f);
    Axes(0, 0);
    Click("TorvoToRobot");
    Run("back from the bus", 3.2f);

    Click("ToTREE");
    Run("to the tree", 3.2f);
    Axes(1, 0);
    Run("tree turns", 2.f);
    Axes(0, 1, -3.f);
    Run("tree walks and looks", 2.f);
    BackToABuilding("tree at a wall");
    Axes(-1, 0);
    Run("tree turns at a wall", 2.f);
    Axes(0, 0);
    Click("TreeToRobot");
    Run("last transformation", 3.5f);

    // Among the enemies, who have had time to come, until two minutes are played.
    for (int leg = 0; framesChecked * kFrame < 120.f; ++leg) {
        Axes(leg % 2 ? 1.f : -0.5f, 1.f, leg % 3 ? 0.f : 2.f);
        Run("robot among the enemies", 2.f);
    }

    EXPECT_GE(framesChecked * kFrame, 120.f);
    EXPECT_EQ(framesFailed, 0) << firstFailure;
    EXPECT_EQ(wallLegs, 6);
    EXPECT_GT(framesNearEnemy, 50) << "the course met no enemy";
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
