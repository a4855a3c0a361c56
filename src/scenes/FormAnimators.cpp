/*
 * Builds the animation state machines of the robot, dragon and tree forms. In each, layer 0 loops
 * the walk at full weight, and the further layers start at weight 0 with a resting state that
 * one-shot moves leave on a trigger and return to. A layer's index is its place in the push order,
 * so inserting or reordering layers changes the numbers other code uses. Trigger, state and event
 * names are plain strings and must match exactly.
 */
#include "scenes/FormAnimators.h"

#include <string>
#include <utility>

namespace rf {
namespace {

using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameter::Type;

// The first state listed becomes the default, so the resting state must lead the list, and the
// list must not be empty because front() needs an element.
AnimatorLayer Layer(std::string name, float weight, std::vector<AnimatorState> states) {
    AnimatorLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = weight;
    layer.states = std::move(states);
    // Read from the layer, since `states` was moved from on the line before.
    layer.defaultState = layer.states.front().name;
    return layer;
}

// A one-shot move: entered from any state on its trigger, back to `rest` at its end.
void Move(AnimatorLayer& layer, const std::string& trigger, const std::string& state,
          const std::string& rest) {
    layer.transitions.push_back({"", state, {{trigger, Mode::If, 0.f}}});
    // This way back has no condition and waits for the full length of the clip, so a move of 2.3
    // seconds holds its state that long.
    layer.transitions.push_back({state, rest, {}, true, 1.f});
}

// The walk cycle plays while the form moves; the base layers here loop it.
AnimatorLayer WalkLayer(std::vector<AnimationEvent> steps) {
    return Layer("Base Layer", 1.f, {{"Walk", 1.f, true, 1.f, std::move(steps)}});
}

}  // namespace

AnimatorControllerRef RobotAnimatorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Robot";
    c->parameters = {{"groundBlast", Type::Trigger}, {"flyhit", Type::Trigger},
                     {"throw", Type::Trigger}, {"spin", Type::Trigger}};
    // No step events here: the robot's step sound comes from the walksound component.
    c->layers.push_back(WalkLayer({}));
    // Layers 1 to 5 carry the robot's arms, guns and idles; they have no events.
    for (const char* name : {"Arms", "Guns", "Head", "Idle", "Hurt"})
        c->layers.push_back(Layer(name, 0.f, {{"Empty", 1.f, true, 1.f, {}}}));
    // The lengths 2.3, 2.5, 4.2 and 1.1 are repeated as lock times in PowerCooldowns, so change
    // both together. Each "on" event needs its "off" before the clip ends: in Throw the collider
    // spans 0.6 to 3.6 and the flame 1.0 to 3.2 within it.
    AnimatorLayer powers = Layer(
        "Powers", 0.f,
        {{"Empty", 1.f, true, 1.f, {}},
         {"GroundBlast", 2.3f, false, 1.f, {{1.0f, "StompDamage"}}},
         {"FlyHit", 2.5f, false, 1.f, {{0.3f, "FlyparticleOn"}, {1.9f, "FlyparticleOff"}}},
         {"Throw", 4.2f, false, 1.f,
          {{0.6f, "HurriKickCollider"}, {1.0f, "FlameOn"}, {3.2f, "FlameOff"},
           {3.6f, "HurriOffKickCollider"}}},
         {"Spin", 1.1f, false, 1.f, {{0.1f, "spinColliderOn"}, {1.0f, "spinColliderOff"}}}});
    Move(powers, "groundBlast", "GroundBlast", "Empty");
    Move(powers, "flyhit", "FlyHit", "Empty");
    Move(powers, "throw", "Throw", "Empty");
    Move(powers, "spin", "Spin", "Empty");
    // The layer is moved away here, so all its transitions must be added before this.
    c->layers.push_back(std::move(powers));
    return c;
}

AnimatorControllerRef DragonAnimatorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Dragon";
    c->parameters = {{"Fly", Type::Bool}, {"atk4", Type::Trigger}, {"atk5", Type::Trigger},
                     {"flyfire", Type::Trigger}};
    // Steps at 0.2 and 0.7 of a one-second loop stay half a second apart across the seam as well.
    c->layers.push_back(WalkLayer({{0.2f, "DragonWalk"}, {0.7f, "DragonWalk"}}));
    AnimatorLayer flight = Layer("Flight", 0.f,
                                 {{"Hover", 1.f, true, 1.f, {}},
                                  {"Flap", 0.8f, true, 1.f, {{0.1f, "DragonFly"}}},
                                  {"FlyFire", 2.2f, false, 1.f, {}}});
    // This assignment replaces the whole list, so it must come before Move, which appends to it.
    flight.transitions = {{"Hover", "Flap", {{"Fly", Mode::If, 0.f}}},
                          {"Flap", "Hover", {{"Fly", Mode::IfNot, 0.f}}}};
    // Returns to Flap and not to Hover: if "Fly" has been cleared meanwhile, the Flap to Hover
    // transition then takes the dragon on to Hover.
    Move(flight, "flyfire", "FlyFire", "Flap");
    c->layers.push_back(std::move(flight));
    AnimatorLayer attacks = Layer("GroundAttack", 0.f,
                                  {{"Empty", 1.f, true, 1.f, {}},
                                   {"Attack4", 4.5f, false, 1.f, {{1.8f, "Trailing"}}},
                                   {"Attack5", 7.5f, false, 1.f, {{3.0f, "Lightning"}}}});
    Move(attacks, "atk4", "Attack4", "Empty");
    Move(attacks, "atk5", "Attack5", "Empty");
    c->layers.push_back(std::move(attacks));
    return c;
}

AnimatorControllerRef TreeAnimatorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Tree";
    c->parameters = {{"attack1", Type::Trigger}};
    c->layers.push_back(WalkLayer({{0.25f, "FL"}, {0.75f, "FR"}}));
    AnimatorLayer attack = Layer("Attack", 0.f,
                                 {{"Empty", 1.f, true, 1.f, {}}, {"LeafAttack", 4.2f, false, 1.f, {}}});
    Move(attack, "attack1", "LeafAttack", "Empty");
    c->layers.push_back(std::move(attack));
    return c;
}

}  // namespace rf
