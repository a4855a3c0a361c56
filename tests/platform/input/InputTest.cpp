/*
 * Checks how Input turns the state of its sources into per-frame readings. A ScriptedInput is
 * changed between steps, and each world Step takes up the merged state of all sources and compares
 * it with the frame before, which gives the down and up edges. Changes therefore show only after
 * the next Step. InputProbe writes down what a component sees in its own Update, while other
 * checks read Input directly after the step.
 */
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::ElementsAre;

// Notes, in its Update, how the "Fire" button and the space key read in each frame.
class InputProbe : public Component {
public:
    // Keeps a bare pointer, so the vector must outlive the component.
    explicit InputProbe(std::vector<std::string>* frames) : frames_(frames) {}
    // Adds one five-character line a frame: down, held and up for the button, then down and up for
    // the key. "DH---" is a button pressed in this frame with the key untouched.
    void Update() override {
        std::string s;
        s += Input::GetButtonDown("Fire") ? "D" : "-";
        s += Input::GetButton("Fire") ? "H" : "-";
        s += Input::GetButtonUp("Fire") ? "U" : "-";
        s += Input::GetKeyDown(KeyCode::Space) ? "d" : "-";
        s += Input::GetKeyUp(KeyCode::Space) ? "u" : "-";
        frames_->push_back(s);
    }

private:
    std::vector<std::string>* frames_;
};

class InputTest : public ::testing::Test {
protected:
    std::vector<std::string> frames;  // outlives the world
    TestWorld world;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();

    void SetUp() override {
        Input::AddSource(script);
        world.Load("Level", [&] { GameObject::Create("Probe").AddComponent<InputProbe>(&frames); });
        // This step also lets the probe write a line, so the vector is cleared to make the first
        // line of each test its own first frame.
        world.Step();  // the probe's Start
        frames.clear();
    }
};

TEST_F(InputTest, DownAndUpAreTrueOnlyInTheFrameOfTheChange) {
    script->Press("Fire");
    world.Step();
    world.Step();
    script->Release("Fire");
    world.Step();
    world.Step();
    EXPECT_THAT(frames, ElementsAre("DH---", "-H---", "--U--", "-----"));
}

TEST_F(InputTest, ATapIsHeldForExactlyOneFrame) {
    // Press and release both come before the step, yet the press is held through one whole frame
    // and the up edge moves to the next one.
    script->Tap("Fire");
    script->TapKey(KeyCode::Space);
    world.Step();
    world.Step();
    world.Step();
    EXPECT_THAT(frames, ElementsAre("DH-d-", "--U-u", "-----"));
}

TEST_F(InputTest, SourcesMergeByLargestAxisAndHeldButtons) {
    auto pad = std::make_shared<ScriptedInput>();
    Input::AddSource(pad);
    // The axis with the larger magnitude wins with its sign kept: -0.8 beats 0.3, and the two are
    // not added.
    script->SetAxis("Horizontal", 0.3f);
    pad->SetAxis("Horizontal", -0.8f);
    pad->SetAxis("Mouse X", 4.f);
    script->Press("FireMissile");
    script->SetPointer({10, 20});
    pad->SetPointer({300, 200});
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.8f);
    // A mouse axis is not limited to the range from -1 to 1.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 4.f);
    EXPECT_TRUE(Input::GetButton("FireMissile"));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 200));
    // Names that no source has set read as zero or not held.
    EXPECT_FLOAT_EQ(Input::GetAxis("Up/Down"), 0.f);
    EXPECT_FALSE(Input::GetButton("FireMachineGuns"));

    // A source taken away lets go of what it held.
    script->Press("Fire");
    world.Step();
    Input::RemoveSource(script);
    world.Step();
    EXPECT_FALSE(Input::GetButton("FireMissile"));
    // The button was held by the removed source alone, so removal shows as an ordinary release
    // with an up edge.
    EXPECT_EQ(frames.back(), "--U--");
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 200));
    Input::ClearSources();
    world.Step();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 200));  // the pointer stays where it was
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputTest, KeysDriveTheUsualAxesAndButtons) {
    script->PressKey(KeyCode::D);
    script->PressKey(KeyCode::Space);
    script->PressKey(KeyCode::Mouse0);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // A mouse button number that does not exist reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());

    script->PressKey(KeyCode::A);  // both ways at once cancel out
    script->ReleaseKey(KeyCode::Mouse0);
    script->PressMouse(1);
    // Within one source the set axis and the key also merge by magnitude: the arrow's 1 beats
    // -0.5.
    script->SetAxis("Vertical", -0.5f);
    script->PressKey(KeyCode::UpArrow);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A mouse button pressed by number is visible as a key too.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));

    script->Clear();
    world.Step();
    EXPECT_FALSE(Input::anyKey());
}

TEST(InputEngineTest, EveryEngineStartsWithNoInput) {
    {
        TestWorld world;
        auto script = std::make_shared<ScriptedInput>();
        script->Press("Fire");
        Input::AddSource(script);
        world.Step();
        EXPECT_TRUE(Input::GetButton("Fire"));
    }
    // The source was never removed and the button never released, so this also shows that a new
    // world forgets the frame before: there is not even an up edge.
    TestWorld world;
    world.Step();
    EXPECT_FALSE(Input::GetButton("Fire"));
    EXPECT_FALSE(Input::GetButtonUp("Fire"));
}

}  // namespace
}  // namespace rf::test
