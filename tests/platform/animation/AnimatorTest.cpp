/*
 * Drives an Animator through small controllers built in code and checks which state it is in, how
 * far that state has run and which events it has fired. A test spawns one object carrying an
 * Animator and an EventReceiver, sets parameters, then moves the world on by hand in fixed steps.
 * Parameter changes take effect on states at the next step, while Play moves the animator at once.
 * Step sizes are binary fractions such as 0.25 and 0.0625, so clip times add up exactly. Receivers
 * append to a list owned by the fixture, and some call back into the animator in the middle of an
 * event.
 */
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace rf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameter::Type;

// Receives animation events by name and notes them as "Name" or "Name:arg".
class EventReceiver : public Component {
public:
    // The list is borrowed, not owned, so it has to live longer than the component.
    explicit EventReceiver(std::vector<std::string>* calls) : calls_(calls) {}
    // Optional hook that runs inside the event call, which lets a test change the animator while
    // it is still handing out events.
    std::function<void(const std::string&)> onCall;

    void Step(int foot) { Note("Step:" + std::to_string(foot)); }
    void Shout() { Note("Shout"); }
    const OpTable* Operations() const override {
        // Built on the first call and shared by the receivers after that. The strings are the
        // names that the clip events in Walker() use, so a renamed method must keep its string or
        // the events no longer reach it.
        static const OpTable table =
            OpTable::For<EventReceiver>().Add("Step", &EventReceiver::Step).Add("Shout", &EventReceiver::Shout);
        return &table;
    }

private:
    // Notes the call before running the hook, so an event whose hook switches state or hides the
    // object still appears in the list.
    void Note(const std::string& call) {
        calls_->push_back(call);
        if (onCall) onCall(call);
    }
    std::vector<std::string>* calls_;
};

// Freezes a controller behind a shared pointer to const, so animators can share it and cannot
// alter it.
AnimatorControllerRef Share(AnimatorController c) {
    return std::make_shared<const AnimatorController>(std::move(c));
}

// Idle (looping, 1 s) and Attack (0.5 s, once); "attack" leads there, and the end of
// the attack leads back.
AnimatorControllerRef Robot() {
    // The transition to Die names no source state and so applies from any state. The one back from
    // Attack has no condition and waits just for exit time 1, the end of the clip. The order of
    // the list matters to the tests: Die stands before the others.
    return Share({.name = "Robot",
                  .parameters = {{.name = "attack", .type = Type::Trigger},
                                 {.name = "dead", .type = Type::Bool},
                                 {.name = "speed", .type = Type::Float},
                                 {.name = "form", .type = Type::Int}},
                  .layers = {{.name = "Base",
                              .defaultState = "Idle",
                              .states = {{.name = "Idle"},
                                         {.name = "Attack", .length = 0.5f, .loop = false},
                                         {.name = "Run"},
                                         {.name = "Die", .length = 2.f, .loop = false}},
                              .transitions = {
                                  {.to = "Die", .conditions = {{"dead", Mode::If}}},
                                  {.from = "Idle", .to = "Attack", .conditions = {{"attack", Mode::If}}},
                                  {.from = "Idle", .to = "Run", .conditions = {{"speed", Mode::Greater, 0.5f}}},
                                  {.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.f,
                                   .duration = 0.25f},
                              }}}});
}

class AnimatorTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this has to stay above world:
    // receivers in the world hold a raw pointer to it.
    std::vector<std::string> calls;  // outlives the world
    TestWorld world;
    Animator* animator = nullptr;
    EventReceiver* receiver = nullptr;

    // Loads a scene with one object and leaves raw pointers to its components in the fixture. The
    // controller is moved out inside the callback, so the callback may run just once per Spawn,
    // and before Spawn returns, since it captures the parameter by reference. The receiver sits on
    // the same object as the animator, which is where its events are delivered.
    void Spawn(AnimatorControllerRef controller) {
        world.Load("Stage", [&] {
            auto& robot = GameObject::Create("Robot");
            animator = &robot.AddComponent<Animator>();
            animator->controller = std::move(controller);
            receiver = &robot.AddComponent<EventReceiver>(&calls);
        });
    }
    // Counts log lines that contain the fragment anywhere, so a test can match the telling part of
    // a message without its prefix.
    int LinesWith(const std::string& fragment) const {
        return static_cast<int>(std::count_if(world.logs().begin(), world.logs().end(), [&](const LogLine& l) {
            return l.text.find(fragment) != std::string::npos;
        }));
    }
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionAndTheAttackReturnsAtItsEnd) {
    Spawn(Robot());
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("attack");
    // The step that takes the transition does not also advance the new state, hence a normalized
    // time of 0 below. The next step adds 0.25 s of a 0.5 s clip, which gives 0.5.
    world.Step(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator->GetBool("attack"));  // consumed
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.f);
    world.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Attack"));  // half way through the clip
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    world.Step(0.25f);  // the end of the clip is its exit time
    EXPECT_TRUE(animator->IsInState("Idle"));
    // The 0.25 comes from the controller's transition. The state itself has already changed to
    // Idle, without waiting for that time to pass.
    EXPECT_FLOAT_EQ(animator->LastTransitionDuration(), 0.25f);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    Spawn(Robot());
    animator->SetFloat("speed", 1.f);
    world.Step(0.25f);
    ASSERT_TRUE(animator->IsInState("Run"));
    animator->SetTrigger("attack");  // Run has no transition that tests it
    // Four steps pass without a matching transition, and the trigger is still held afterwards.
    world.Run(1.f, 0.25f);
    EXPECT_TRUE(animator->GetBool("attack"));
    // Speed has to go back to 0, or the final check would find the animator in Run instead of
    // Idle.
    animator->SetFloat("speed", 0.f);
    animator->Play("Idle");
    world.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FALSE(animator->GetBool("attack"));

    animator->SetTrigger("attack");
    // The reset comes before the next step, so no transition gets to see the trigger.
    animator->ResetTrigger("attack");
    animator->Play("Idle");
    world.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionComesFirstAndDoesNotRestartItsTarget) {
    Spawn(Robot());
    animator->SetTrigger("attack");
    animator->SetBool("dead", true);  // both hold: the any-state one wins
    world.Step(0.25f);
    ASSERT_TRUE(animator->IsInState("Die"));
    // Die lasts 2 s, so 1 s brings it to 0.5. A restart on each step would leave it at 0.
    world.Run(1.f, 0.25f);  // the held bool must not put it back to the start each frame
    EXPECT_TRUE(animator->IsInState("Die"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, AnyStateTransitionToSelfRestartsWhenAllowed) {
    // Hurt is both the current state and the target, and canTransitionToSelf is what lets the
    // transition fire here. The layer names no default state and starts in the first one listed.
    Spawn(Share({.parameters = {{.name = "hit", .type = Type::Trigger}},
                 .layers = {{.states = {{.name = "Hurt", .loop = false}},
                             .transitions = {{.to = "Hurt",
                                              .conditions = {{"hit", Mode::If}},
                                              .canTransitionToSelf = true}}}}}));
    world.Run(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    animator->SetTrigger("hit");
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.f);
    // A trigger that was still set would restart Hurt again and leave the time at 0 instead of
    // 0.25.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);  // the trigger was used up
}

// One row of the condition table. The value is a float for each parameter type: an Int is cast
// from it, and for Bool and Trigger anything but 0 means set. The If and IfNot rows leave the
// threshold at 0.
struct ConditionCase {
    const char* name;
    Type type;
    Mode mode;
    float value;
    float threshold;
    bool taken;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsItsCondition) {
    const ConditionCase& c = GetParam();
    Spawn(Share({.parameters = {{.name = "p", .type = c.type}},
                 .layers = {{.states = {{.name = "A"}, {.name = "B"}},
                             .transitions = {{.from = "A", .to = "B", .conditions = {{"p", c.mode, c.threshold}}}}}}}));
    // Each type needs its own setter, because a setter of the wrong type is refused. A Trigger row
    // with value 0 makes no call, as a trigger starts out unset.
    switch (c.type) {
        case Type::Float: animator->SetFloat("p", c.value); break;
        case Type::Int: animator->SetInteger("p", static_cast<int>(c.value)); break;
        case Type::Bool: animator->SetBool("p", c.value != 0.f); break;
        case Type::Trigger:
            if (c.value != 0.f) animator->SetTrigger("p");
            break;
    }
    // One step is enough, since the transition has no exit time and is tested on the first
    // evaluation.
    world.Step(0.25f);
    EXPECT_EQ(animator->IsInState("B"), c.taken);
}

// The row names become part of the test names, so they must be unique and free of spaces and
// punctuation. FloatGreaterAtThreshold pins down that Greater is strict: 0.5 against 0.5 is not
// taken.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"BoolIfTrue", Type::Bool, Mode::If, 1, 0, true},
                      ConditionCase{"BoolIfFalse", Type::Bool, Mode::If, 0, 0, false},
                      ConditionCase{"BoolIfNotFalse", Type::Bool, Mode::IfNot, 0, 0, true},
                      ConditionCase{"TriggerUnset", Type::Trigger, Mode::If, 0, 0, false},
                      ConditionCase{"FloatGreater", Type::Float, Mode::Greater, 0.6f, 0.5f, true},
                      ConditionCase{"FloatGreaterAtThreshold", Type::Float, Mode::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"FloatLess", Type::Float, Mode::Less, 0.4f, 0.5f, true},
                      ConditionCase{"IntEquals", Type::Int, Mode::Equals, 3, 3, true},
                      ConditionCase{"IntEqualsOther", Type::Int, Mode::Equals, 2, 3, false},
                      ConditionCase{"IntNotEqual", Type::Int, Mode::NotEqual, 2, 3, true},
                      ConditionCase{"IntLessNegative", Type::Int, Mode::Less, -1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ExitTimeInALoopComesRoundEveryLoop) {
    // Leaves the loop at 0.75 of a loop, once "go" holds.
    Spawn(Share({.parameters = {{.name = "go", .type = Type::Bool}},
                 .layers = {{.states = {{.name = "Walk"}, {.name = "Stop"}},
                             .transitions = {{.from = "Walk", .to = "Stop", .conditions = {{"go", Mode::If}},
                                              .hasExitTime = true, .exitTime = 0.75f}}}}}));
    // The exit point at 0.75 goes by while the condition fails. That pass is not remembered, so
    // setting "go" at 1.0 has to wait for 1.75, the same point in the second loop.
    world.Run(1.f, 0.25f);  // a whole loop without "go"
    animator->SetBool("go", true);
    world.Step(0.25f);  // 1.25: before the exit point of the second loop
    world.Step(0.25f);  // 1.5
    EXPECT_TRUE(animator->IsInState("Walk"));
    world.Step(0.25f);  // 1.75
    EXPECT_TRUE(animator->IsInState("Stop"));
}

TEST_F(AnimatorTest, ExitTimeIsNotMissedWhenAStepJumpsPastTheLoopEnd) {
    // No conditions here, so the exit time alone decides.
    Spawn(Share({.layers = {{.states = {{.name = "Walk"}, {.name = "Stop"}},
                             .transitions = {{.from = "Walk", .to = "Stop", .hasExitTime = true,
                                              .exitTime = 0.9f}}}}}));
    world.Step(0.25f);
    world.Step(0.25f);
    world.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Walk"));
    // Looking just at the place within the loop after the step, 0.0625, would miss the exit point.
    // The whole span covered by the step has to be tested.
    world.Step(0.3125f);  // 0.75 -> 1.0625: the 0.9 point was passed inside the step
    EXPECT_TRUE(animator->IsInState("Stop"));
}

// Walk: a 1 s loop with steps at 0 and 0.5 and a shout at 0.25.
AnimatorControllerRef Walker() {
    // The events of Walk are listed out of time order on purpose for the tests of firing order.
    // The third value is the argument passed to the method, and empty braces mean none. Walk lasts
    // 1 s, so seconds and loop fractions are the same number.
    return Share({.name = "Walker",
                  .parameters = {{.name = "stop", .type = Type::Trigger}},
                  .layers = {{.states = {{.name = "Walk",
                                          .events = {{0.5f, "Step", 2}, {0.f, "Step", 1}, {0.25f, "Shout", {}}}},
                                         {.name = "Rest", .loop = false, .events = {{0.f, "Shout", {}}}}},
                              .transitions = {{.from = "Walk", .to = "Rest", .conditions = {{"stop", Mode::If}}}}}}});
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingInTimeOrderAndAgainEachLoop) {
    Spawn(Walker());
    world.Step(0.25f);  // entering fires the event at 0, then 0.25 is reached
    EXPECT_THAT(calls, ElementsAre("Step:1", "Shout"));
    calls.clear();
    // Covers 0.25 to 0.375. The shout at 0.25 fired when the last step ended on it and must not
    // fire again when this one starts there.
    world.Step(0.125f);
    EXPECT_THAT(calls, IsEmpty());
    world.Step(0.125f);  // 0.5
    // Moves on to 0.625, which shows that the step at 0.5 is not repeated.
    world.Step(0.125f);
    EXPECT_THAT(calls, ElementsAre("Step:2"));
    calls.clear();
    world.Step(0.25f);  // 0.875
    world.Step(0.25f);  // 1.125: the loop wraps, the event at 0 comes again
    EXPECT_THAT(calls, ElementsAre("Step:1"));
}

TEST_F(AnimatorTest, ALongStepFiresEveryOccurrenceInOrder) {
    Spawn(Walker());
    world.Step(0.25f);
    calls.clear();
    animator->speed = 8.f;
    // Speed 8 turns 0.25 s into 2 s of clip time. The crossings are 0.5, 1.0, 1.25, 1.5, 2.0 and
    // 2.25; the shout at 0.25 was already fired by the step before.
    world.Step(0.25f);  // 0.25 -> 2.25 of clip time
    EXPECT_THAT(calls, ElementsAre("Step:2", "Step:1", "Shout", "Step:2", "Step:1", "Shout"));
}

TEST_F(AnimatorTest, EnteringAStateByTransitionFiresItsEventsAtZero) {
    Spawn(Walker());
    // Small steps keep Walk at 0.125 at most, short of its own shout at 0.25, so the shout noted
    // below can come just from Rest.
    world.Step(0.0625f);
    calls.clear();
    animator->SetTrigger("stop");
    world.Step(0.0625f);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_THAT(calls, ElementsAre("Shout"));
    // Twice the length of Rest, so a wrongly looping state would shout again.
    world.Run(2.f, 0.25f);
    EXPECT_THAT(calls, ElementsAre("Shout"));  // a state that does not loop fires once
}

TEST_F(AnimatorTest, AReceiverThatChangesTheStateCutsTheRestOfTheOldEvents) {
    Spawn(Walker());
    // Play runs here from inside the event call, while the animator is still working through the
    // events of this step.
    receiver->onCall = [&](const std::string& call) {
        if (call == "Step:1") animator->Play("Rest");
    };
    // The step spans both 0 and 0.25 of Walk. The switch at 0 drops what is left, and Rest's own
    // event waits for the next step instead of firing in this one.
    world.Step(0.375f);
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_THAT(calls, ElementsAre("Step:1"));  // the shout at 0.25 belonged to Walk
    world.Step(0.125f);
    EXPECT_THAT(calls, ElementsAre("Step:1", "Shout"));  // Rest's own event at 0
}

TEST_F(AnimatorTest, AReceiverThatHidesItsObjectStopsTheEvaluation) {
    Spawn(Walker());
    // Deactivates the object from within its own animator's event call. The shout at 0.25 lies in
    // the same step and must not follow.
    receiver->onCall = [&](const std::string&) { animator->gameObject().SetActive(false); };
    world.Step(0.375f);
    EXPECT_THAT(calls, ElementsAre("Step:1"));
    world.Run(1.f, 0.25f);
    EXPECT_THAT(calls, ElementsAre("Step:1"));
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndWhenDisabled) {
    Spawn(Robot());
    world.Step(0.25f);
    world.SetTimeScale(0.f);
    world.Run(1.f, 0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    world.SetTimeScale(0.5f);
    // Half time scale turns 0.25 s into 0.125 s of clip, so 0.25 becomes 0.375. Further down,
    // speed 2 at full scale adds 0.5 and gives 0.875.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.375f);
    world.SetTimeScale(1.f);
    animator->speed = 2.f;
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.875f);
    // Disabling stops the clock but leaves the time readable, because nothing is reset until the
    // animator is switched on again.
    animator->SetEnabled(false);
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.875f);
}

TEST_F(AnimatorTest, SwitchedOffAndOnItStartsOverUnlessToldToKeepItsState) {
    Spawn(Robot());
    animator->SetFloat("speed", 1.f);
    world.Step(0.25f);
    ASSERT_TRUE(animator->IsInState("Run"));
    animator->gameObject().SetActive(false);
    // Switching on resets both the state and the parameters, at once and without a step.
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.f);

    animator->keepAnimatorStateOnDisable = true;
    // The restart above cleared speed, so it has to be set again to get back into Run.
    animator->SetFloat("speed", 1.f);
    world.Step(0.25f);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, UnknownNamesLogOnceAndChangeNothing) {
    Spawn(Robot());
    // The setters and the getter share one message per unknown name: nine calls, one line in the
    // log.
    for (int i = 0; i < 3; ++i) {
        animator->SetTrigger("jump");
        animator->SetBool("jump", true);
        EXPECT_FALSE(animator->GetBool("jump"));
    }
    animator->SetFloat("dead", 1.f);  // a bool, not a float
    animator->Play("Fly");
    // The state exists but layer 4 does not, so the call is refused on the layer.
    animator->Play("Idle", 4);
    world.Step(0.25f);
    EXPECT_EQ(LinesWith("no parameter 'jump'"), 1);
    EXPECT_EQ(LinesWith("'dead' is a Bool"), 1);
    EXPECT_EQ(LinesWith("no state 'Fly'"), 1);
    EXPECT_EQ(LinesWith("layers: no entry 4"), 1);
    // The refused SetFloat did not set "dead" either, or the step would have led to Die.
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Queries for a layer that does not exist answer with an empty name and weight 0.
    EXPECT_EQ(animator->CurrentStateName(4), "");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(4), 0.f);
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerDoesNothingAndSaysSoOnce) {
    Spawn(nullptr);
    // These values have no controller to belong to and are dropped. If either were kept, the
    // controller assigned below would lead to Attack or Die instead of staying in Idle.
    animator->SetTrigger("attack");
    animator->SetBool("dead", true);
    world.Run(0.5f, 0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "");
    EXPECT_EQ(LinesWith("has no controller"), 1);
    // Given one later, it starts from the controller's defaults.
    animator->controller = Robot();
    // A single step both enters Idle and advances it, so the time is already 0.25.
    world.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, LayersRunTheirOwnStatesAndWeights) {
    Spawn(Share({.parameters = {{.name = "aim", .type = Type::Bool}},
                 .layers = {{.name = "Legs", .states = {{.name = "Walk"}}},
                            {.name = "Arms",
                             .defaultWeight = 0.f,
                             .states = {{.name = "Down"}, {.name = "Aim"}},
                             .transitions = {{.from = "Down", .to = "Aim", .conditions = {{"aim", Mode::If}}}}}}}));
    EXPECT_EQ(animator->GetLayerIndex("Arms"), 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
    // Weights are clamped, so 3 is stored as 1.
    animator->SetLayerWeight(1, 3.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
    animator->SetBool("aim", true);
    // The parameter is shared by the layers, but just Arms has a transition that tests it. Legs
    // keeps walking and its time moves on as usual.
    world.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Walk", 0));
    EXPECT_TRUE(animator->IsInState("Aim", 1));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.25f);
}

TEST_F(AnimatorTest, PlayOfTheCurrentStateKeepsItsTimeUnlessATimeIsGiven) {
    Spawn(Robot());
    world.Step(0.25f);
    // Without a time this leaves the running state alone. With one it jumps there, and a different
    // state starts from 0.
    animator->Play("Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    animator->Play("Idle", 0, 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    animator->Play("Attack");
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, AnimatorsEnabledLaterOrKeptAcrossLoadsAreEvaluated) {
    Animator* late = nullptr;
    Animator* kept = nullptr;
    world.Load("Stage", [&] {
        auto& hidden = GameObject::Create("Hidden");
        late = &hidden.AddComponent<Animator>();
        late->controller = Robot();
        // Switched off while the scene is still loading, so this animator takes no part in the
        // first step.
        hidden.SetActive(false);
        auto& survivor = GameObject::Create("Survivor");
        kept = &survivor.AddComponent<Animator>();
        kept->controller = Robot();
        DontDestroyOnLoad(&survivor);
    });
    world.Step(0.25f);
    late->gameObject().SetActive(true);
    world.Step(0.25f);
    // The late one has seen one step and the kept one two, hence 0.25 and 0.5.
    EXPECT_FLOAT_EQ(late->NormalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(kept->NormalizedTime(), 0.5f);

    // Only kept may be read after this load, since the other object is not marked to survive it.
    world.Register("Next", [] { GameObject::Create("Floor"); });
    SceneManager::LoadScene("Next");
    world.Step(0.25f);  // the load happens at the end of this frame
    world.Step(0.25f);
    world.Step(0.25f);
    // Three more steps on top of 0.5. The time of a looping state goes on past 1 instead of
    // wrapping.
    EXPECT_FLOAT_EQ(kept->NormalizedTime(), 1.25f);
}

}  // namespace
}  // namespace rf::test
