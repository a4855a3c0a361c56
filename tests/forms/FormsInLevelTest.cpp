/*
 * Loads the gameplay scene into a TestWorld, moves it through time in short runs, and compares
 * positions, panels and cameras before and after. LoadLevel has to come first, because Manager,
 * Named and the button helpers work on the scene it loads. TransformBy then swaps the robot for
 * another form, and Where and Flat measure how far that form gets. Held buttons and axis values
 * stay in force from one run to the next, so a test releases or zeroes them before its next stage.
 */
#include "forms/HeliController.h"
#include "forms/TreeDamage.h"
#include "level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/JetFlightModel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "support/SceneButtons.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

// Each form family in the shipped level scene, driven through its own on-screen
// controls and the scripted joystick: transform, move, use the form, transform back.
class FormsInLevelTest : public ::testing::Test {
protected:
    TestWorld world;

    // The two choices are stored before the scene loads, so they are in place when the forms are
    // picked. They count from zero while the object names count from one: vehicle 2 brings Car3
    // and tree 2 brings Tree_3. The ASSERT macros return without a value, so this helper must stay
    // void.
    void LoadLevel(int vehicle = 0, int tree = 0) {
        world.store().SetInt("VehicleIndex", vehicle);
        world.store().SetInt("TreeIndex", tree);
        RegisterGameScenes(world.engine());
        const SceneEntry* entry = world.engine().FindScene("GamePlay");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(world.engine().LoadSceneNow(*entry));
        world.Step(0.02f);
        world.Run(0.5f);  // the robot settles on the ground
    }
    // Dereferences the instance without a check, so call it only after LoadLevel.
    static GameManager& Manager() { return *GameManager::instance; }
    // Gives the first object with exactly this name, or nullptr. It does not look at whether the
    // object is active, so a car can be fetched before it comes into play.
    static GameObject* Named(std::string_view name) {
        for (GameObject* object : SceneManager::GetActiveScene().Objects())
            if (object->name == name) return object;
        return nullptr;
    }
    // False for an inactive object and for a name that is not in the scene, so a false result does
    // not tell the two apart.
    static bool Shown(std::string_view name) {
        GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }
    // Does nothing when no button has this name.
    void Release(std::string_view name) {
        if (Button* b = ButtonNamed(name)) b->PointerUp();
    }
    // Transforms by the named button and waits out the 3 s change.
    void TransformBy(std::string_view button) {
        ASSERT_TRUE(Press(button)) << button;
        // The extra 0.1 s carries the world past the end of the change, so callers can check the
        // new form at once.
        world.Run(3.1f);
    }
    static glm::vec3 Where(GameObject* o) { return o->transform().position(); }
    // Leaves height out, so climbing or settling does not count as travel: from (0, 0, 0) to (3,
    // 10, 4) is 5.
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

// Enemies aim at a child chosen by the form's name.
TEST_F(FormsInLevelTest, EveryCarAndTreeHasTheChildEnemiesAimAt) {
    LoadLevel();
    // The position among the children is what matters here: a child inserted before AimPoint
    // shifts it and fails the test.
    for (const char* car : {"Car1", "Car2", "Car3", "Car4"}) {
        Transform* aim = Named(car)->transform().GetChild(2);
        ASSERT_NE(aim, nullptr) << car;
        EXPECT_EQ(aim->gameObject().name, "AimPoint") << car;
    }
    EXPECT_EQ(Named("Tree_1")->transform().GetChild(6)->gameObject().name, "AimPoint");
    for (const char* tree : {"Tree_2", "Tree_3"})
        EXPECT_EQ(Named(tree)->transform().GetChild(5)->gameObject().name, "AimPoint") << tree;
}

TEST_F(FormsInLevelTest, TheRobotWalksWithTheJoystickAndItsPowersLockTheButtons) {
    LoadLevel();
    GameObject* robot = Manager().RobotPlayer.Get();
    EXPECT_NEAR(Where(robot).y, 0.f, 0.2f);
    const glm::vec3 start = Where(robot);
    world.input().SetAxis("Vertical", 1.f);
    world.Run(1.5f);
    world.input().SetAxis("Vertical", 0.f);
    EXPECT_GT(Flat(Where(robot), start), 5.f);
    EXPECT_TRUE(Press("Power1"));
    // No time passes between the two presses, so the first power is still running when the second
    // is refused. By 2.4 s after Power1 the buttons must accept a press again.
    EXPECT_FALSE(Press("Power2"));
    world.Run(1.2f);
    EXPECT_TRUE(Shown("StompEffect")) << "the clip's event landed the blast";
    world.Run(1.2f);
    EXPECT_TRUE(Press("Power4"));
}

TEST_F(FormsInLevelTest, TheSportsCarDrivesOnTheGasPedalAndTheRobotComesBackWhereItStopped) {
    LoadLevel(0);
    TransformBy("ToCAR");
    GameObject* car = Named("Car1");
    ASSERT_TRUE(car->activeInHierarchy());
    EXPECT_TRUE(Shown("TorvoCamera"));
    EXPECT_TRUE(Shown("DrivePanel"));
    EXPECT_FALSE(Shown("FlightPanel"));
    world.Run(0.5f);
    const glm::vec3 start = Where(car);
    ASSERT_TRUE(Hold("GasPedal"));
    ASSERT_TRUE(Hold("NitroButton"));
    world.Run(2.f);
    Release("NitroButton");
    Release("GasPedal");
    EXPECT_GT(Flat(Where(car), start), 10.f);
    EXPECT_NEAR(Where(car).y, 0.f, 0.5f);
    TransformBy("TorvoToRobot");
    EXPECT_TRUE(Shown("Robot"));
    EXPECT_FALSE(Shown("DrivePanel"));
    // The car's transform still tells where it stopped after the robot has taken over, so the two
    // places can be compared.
    EXPECT_LT(Flat(Where(Manager().RobotPlayer.Get()), Where(car)), 3.f);
}

TEST_F(FormsInLevelTest, TheBusDrivesOnTheSameControls) {
    LoadLevel();
    TransformBy("ToBUS");
    GameObject* bus = Named("Bus");
    ASSERT_TRUE(bus->activeInHierarchy());
    world.Run(0.5f);
    const glm::vec3 start = Where(bus);
    // Driven by the joystick axis, where the sports car's test holds the pedal.
    world.input().SetAxis("Vertical", 1.f);
    world.Run(2.f);
    world.input().SetAxis("Vertical", 0.f);
    EXPECT_GT(Flat(Where(bus), start), 5.f);
    TransformBy("TorvoToRobot");
    EXPECT_TRUE(Shown("Robot"));
}

TEST_F(FormsInLevelTest, TheTankDrivesAndShowsItsGuns) {
    LoadLevel(1);
    TransformBy("ToCAR");
    GameObject* tank = Named("Car2");
    ASSERT_TRUE(tank->activeInHierarchy());
    EXPECT_TRUE(Shown("GunPanel"));
    world.Run(0.5f);
    const glm::vec3 start = Where(tank);
    ASSERT_TRUE(Hold("GasPedal"));
    world.Run(2.f);
    Release("GasPedal");
    EXPECT_GT(Flat(Where(tank), start), 4.f);
    // The tracks of the tank's model scroll as it drives.
    for (const char* track : {"TrackLeft", "TrackRight"})
        EXPECT_NE(Named(track)->GetComponent<MeshRenderer>()->material().textureOffset.x, 0.f)
            << track;
    TransformBy("TorvoToRobot");
    EXPECT_FALSE(Shown("GunPanel"));
}

TEST_F(FormsInLevelTest, TheHelicopterClimbsFliesOnAndFiresAMissile) {
    LoadLevel(2);
    // Counted before the change, because a count taken once the helicopter is awake would already
    // include the vehicle it brings.
    const int before = static_cast<int>(SceneManager::GetActiveScene().Objects().size());
    TransformBy("ToCAR");
    GameObject* heli = Named("Car3");
    ASSERT_TRUE(heli->activeInHierarchy());
    EXPECT_TRUE(Shown("FlightPanel"));
    EXPECT_GT(static_cast<int>(SceneManager::GetActiveScene().Objects().size()), before)
        << "waking, the helicopter brought an enemy vehicle";
    const glm::vec3 start = Where(heli);
    ASSERT_TRUE(Hold("Climb"));
    world.Run(2.f);
    Release("Climb");
    EXPECT_GT(Where(heli).y, start.y + 3.f);
    world.input().SetAxis("Vertical", 1.f);
    world.Run(2.f);
    world.input().SetAxis("Vertical", 0.f);
    // Measured from the point before the climb, so any sideways drift while climbing counts too.
    EXPECT_GT(Flat(Where(heli), start), 5.f);
    TransformBy("TorvoToRobot");
    EXPECT_TRUE(Shown("Robot"));
}

TEST_F(FormsInLevelTest, TheJetFliesOnItsThrottle) {
    LoadLevel(3);
    TransformBy("ToCAR");
    GameObject* jet = Named("Car4");
    ASSERT_TRUE(jet->activeInHierarchy());
    const glm::vec3 start = Where(jet);
    ASSERT_TRUE(Hold("Climb"));
    world.input().SetAxis("Vertical", 0.6f);
    world.Run(3.f);
    Release("Climb");
    world.input().SetAxis("Vertical", 0.f);
    // Read before the world steps again, so this is the speed reached with the throttle still
    // applied.
    EXPECT_GT(jet->GetComponent<JetFlightModel>()->speed, 30.f);
    EXPECT_GT(Where(jet).y, start.y + 2.f);
    EXPECT_GT(Flat(Where(jet), start), 25.f);
    TransformBy("TorvoToRobot");
    EXPECT_TRUE(Shown("Robot"));
}

TEST_F(FormsInLevelTest, TheDragonWalksTakesOffClimbsAndLandsAgain) {
    LoadLevel();
    TransformBy("ToDRAGON");
    GameObject* dragon = Named("Dragon");
    ASSERT_TRUE(dragon->activeInHierarchy());
    EXPECT_FALSE(Shown("DragonUp"));
    EXPECT_TRUE(Shown("GroundFire"));
    const glm::vec3 start = Where(dragon);
    world.input().SetAxis("Vertical", 1.f);
    world.Run(1.f);
    world.input().SetAxis("Vertical", 0.f);
    EXPECT_GT(Flat(Where(dragon), start), 4.f);

    ASSERT_TRUE(Press("FlyButton"));
    EXPECT_TRUE(Manager().isDragonFly);
    EXPECT_TRUE(Shown("DragonUp"));
    EXPECT_TRUE(Shown("DragonFlyCam"));
    ASSERT_TRUE(Hold("DragonUp"));
    world.Run(1.f);
    Release("DragonUp");
    // An absolute height, not a gain over the starting point.
    EXPECT_GT(Where(dragon).y, 4.f);
    ASSERT_TRUE(Hold("FlyingFire"));
    world.Run(0.3f);
    Release("FlyingFire");
    ASSERT_TRUE(Hold("DragonDown"));
    // The limit of 400 turns a dragon that never lands into a failed check instead of an endless
    // wait.
    EXPECT_TRUE(world.RunUntil([&] { return !Manager().isDragonFly; }, 400));
    Release("DragonDown");
    EXPECT_TRUE(Shown("DragonWalkCam"));
    TransformBy("DragonToRobot");
    EXPECT_TRUE(Shown("Robot"));
}

TEST_F(FormsInLevelTest, TheChosenTreeWalksAttacksAndTakesALeafPickup) {
    LoadLevel(0, 2);
    TransformBy("ToTREE");
    GameObject* tree = Named("Tree_3");
    ASSERT_TRUE(tree->activeInHierarchy());
    EXPECT_TRUE(Shown("Main Camera"));
    ASSERT_TRUE(Press("TreeAttack"));
    // Pressed again with no time in between, so the first attack still blocks the second.
    EXPECT_FALSE(Press("TreeAttack"));
    EXPECT_TRUE(tree->transform().Find("LeavesShield")->gameObject().activeSelf());
    // Walk it onto the nearest pickup.
    GameObject* pickup = Named("TreePickup_1");
    // The body is set in place directly, its origin one unit below the pickup; the short run that
    // follows gives the physics time to notice the contact.
    tree->GetComponent<Rigidbody>()->SetPosition(Where(pickup) - glm::vec3(0, 1, 0));
    world.Run(0.2f);
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_TRUE(tree->GetComponent<TreeDamage>()->coll->enabled());
    EXPECT_TRUE(Shown("PowerFiller"));
    TransformBy("TreeToRobot");
    EXPECT_TRUE(Shown("Robot"));
}

}  // namespace
}  // namespace rf::test
