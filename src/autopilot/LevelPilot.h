#pragma once

#include "autopilot/SceneReader.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace rf {

class GameObject;
struct InputFrame;

// The autopilot's play inside a level: it picks the enemy with the shortest way over
// the navmesh, walks that way, turns to it, fires the guns while it faces it and uses
// the powers and the rocket whenever their buttons take a press (their cooldowns
// over). It steers clear of laser gates, detours when stuck, walks to a leaf pickup
// when nothing is left to fight, and in air mode turns into the dragon and flies.
// It only decides: what it wants goes into an input frame (axes and named buttons)
// and into the name of one on-screen button to press.
class LevelPilot {
public:
    using Say = std::function<void(const std::string&)>;

    LevelPilot(std::uint64_t seed, Say say);

    // One frame of play at game time `now`. `mode` is the level's mode number (2: air).
    // Fills `held` and `holds` (on-screen buttons to keep a finger on) and returns the
    // on-screen button to press now, or an empty name.
    std::string Play(double now, int mode, InputFrame& held, std::vector<std::string>& holds);

    long long shots() const { return shots_; }

private:
    GameObject* ChooseTarget(GameObject& player, double now);
    glm::vec3 Steer(const glm::vec3& from, const glm::vec3& towards, double now);
    void Move(glm::vec3 direction, float strength, InputFrame& held) const;
    std::string UsePowers(float distance, bool facing) const;
    // The dragon in flight: keeps its mouth level with the target's body, turns to it,
    // holds a stand-off distance and breathes fire while the body is in the flame.
    void Fly(GameObject& dragon, GameObject& target, double now, InputFrame& held,
             std::vector<std::string>& holds);
    // Air mode without a target: lands, and the next take-off calls the next flyer in.
    // Also walks the dragon out from under a flyer before it takes off.
    std::string AirPlay(GameObject& player, double now, InputFrame& held, std::vector<std::string>& holds);

    std::mt19937_64 random_;
    Say say_;
    std::string decision_;
    Ref<GameObject> target_;
    Ref<GameObject> player_;
    double engagedSince_ = 0.0;
    // Targets left alone until a game time.
    std::vector<std::pair<Ref<GameObject>, double>> ignored_;
    double nextPlayerLook_ = 0.0;
    double nextPowers_ = 0.0;
    double nextChoice_ = 0.0;
    std::vector<glm::vec3> path_;
    double nextPath_ = 0.0;
    // Stuck: where the player stood at the last check, and a sideways detour until then.
    glm::vec3 lastCheck_{0.f};
    double nextCheck_ = 0.0;
    double detourUntil_ = 0.0;
    float detourSide_ = 1.f;
    bool firing_ = false;
    // Laser gates and leaf pickups, looked up again every second.
    std::vector<Ref<GameObject>> hazards_, leaves_;
    double nextAirLook_ = 0.0;
    std::vector<SceneReader::VisibleButton> airButtons_;
    double lastFly_ = -1.0;
    glm::vec3 lastFlyAt_{0.f};
    float lastFlyDistance_ = 0.f;
    Ref<GameObject> lastFlyTarget_;
    Ref<GameObject> flyFire_;  // the dragon's panel of flying fire: shown while it flies
    double nextScan_ = 0.0;
    void Scan(double now);
    long long shots_ = 0;
    void Decide(const std::string& decision);
};

}  // namespace rf
