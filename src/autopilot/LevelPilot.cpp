#include "autopilot/LevelPilot.h"

#include "autopilot/SceneReader.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputFrame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>

namespace rf {
namespace {

constexpr double kChooseEvery = 1.0;  // game seconds between target choices
constexpr double kPathEvery = 0.4;
constexpr float kGunRange = 26.f;     // metres the guns are fired from
constexpr float kCloseIn = 7.f;       // metres to stop closing in and only turn
constexpr float kPowerRange = 10.f;
constexpr float kFacing = 0.97f;      // cosine of the angle counted as facing
constexpr float kHazardRadius = 6.f;  // laser gates are walked around at this distance
constexpr int kPathCandidates = 6;    // nearest enemies whose ways are compared
constexpr double kGiveUpAfter = 25.0;  // game seconds on one target before leaving it
constexpr double kIgnoreFor = 20.0;
constexpr float kFlyingAbove = 3.f;    // metres above the player that count as flying
constexpr float kFlyingPenalty = 150.f;
// The dragon's breath, as a player sees it: from a mouth about 2.3 m above the
// dragon and 3 m ahead, a flame about 12 m long and 3 m wide.
constexpr float kAboveDragon = 2.3f;  // the mouth's height over the dragon
constexpr float kMouthAhead = 3.1f;
constexpr float kBodyMiddle = 0.7f;   // metres from the foot of an enemy's body to its middle
constexpr float kBreathReach = 12.f;  // metres from the mouth to the flame's tip
constexpr float kBreathWidth = 2.4f;  // metres from the flame's line to a body's middle still burnt
constexpr float kStandOff = 8.f;      // flat metres the dragon keeps from a flyer's body
constexpr float kTooClose = 5.f;      // nearer, it backs off at once
constexpr float kTakeOffClear = 7.f;  // flat metres from a flyer's body to take off

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(b - a)); }

glm::vec3 Unit(glm::vec3 v) {
    v = Flat(v);
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : glm::vec3(0.f);
}

// A flyer's body hovers metres above the point it stands on: the body is aimed at.
glm::vec3 BodyOf(const GameObject& enemy) {
    if (const Transform* body = enemy.transform().Find("Model"))
        return body->position() + glm::vec3(0.f, kBodyMiddle, 0.f);
    return enemy.transform().position();
}

// Gun towers pay nothing: they are fought only when nothing else is left.
bool PaysPoints(const GameObject& enemy) { return enemy.name != "GunTower"; }

}  // namespace

LevelPilot::LevelPilot(std::uint64_t seed, Say say) : random_(seed), say_(std::move(say)) {}

void LevelPilot::Decide(const std::string& decision) {
    if (decision == decision_) return;
    decision_ = decision;
    if (say_) say_(decision);
}

GameObject* LevelPilot::ChooseTarget(GameObject& player, double now) {
    const glm::vec3 at = player.transform().position();
    // The target in hand stays the target while it is in play, until the next choice.
    if (target_ && target_->activeInHierarchy() && target_->CompareTag("Enemy") && now < nextChoice_)
        return target_.Get();
    nextChoice_ = now + kChooseEvery;
    std::vector<GameObject*> enemies = SceneReader::AllTagged("Enemy");
    // One fought too long without falling (out of reach, or in the air) is left alone
    // for a while.
    if (target_ && now - engagedSince_ > kGiveUpAfter) {
        ignored_.push_back({target_, now + kIgnoreFor});
        Decide(fmt::format("give up on {}", target_->name));
        target_ = {};
    }
    std::erase_if(ignored_, [&](const auto& entry) { return !entry.first || entry.second <= now; });
    std::erase_if(enemies, [&](GameObject* e) {
        return std::any_of(ignored_.begin(), ignored_.end(), [e](const auto& entry) { return entry.first.Get() == e; });
    });
    const bool anyPaying = std::any_of(enemies.begin(), enemies.end(), [](GameObject* e) { return PaysPoints(*e); });
    std::vector<std::pair<float, GameObject*>> near;
    for (GameObject* enemy : enemies)
        if (!anyPaying || PaysPoints(*enemy))
            near.emplace_back(FlatDistance(at, enemy->transform().position()), enemy);
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    if (near.size() > static_cast<size_t>(kPathCandidates)) near.resize(kPathCandidates);
    // The shortest way over the navmesh wins; one with no way counts by straight line
    // and a penalty (it may stand on a roof or fly).
    GameObject* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    for (const auto& [straight, enemy] : near) {
        const std::vector<glm::vec3> way = SceneReader::Path(at, enemy->transform().position());
        float length = way.empty() ? straight * 2.f + 20.f : SceneReader::PathLength(at, way);
        // Flyers are out of the guns' reach on foot: the last choice.
        if (enemy->transform().position().y > at.y + kFlyingAbove) length += kFlyingPenalty;
        // Keeping the target in hand avoids dithering between two at the same distance.
        const float kept = enemy == target_.Get() ? length * 0.8f : length;
        if (kept < bestLength) {
            bestLength = kept;
            best = enemy;
        }
    }
    if (best != target_.Get()) {
        target_ = best;
        engagedSince_ = now;
        nextPath_ = 0.0;
        if (best) {
            Decide(fmt::format("target {} at {:.0f} m", best->name, FlatDistance(at, best->transform().position())));
        }
    }
    return target_.Get();
}

void LevelPilot::Scan(double now) {
    if (now < nextScan_) return;
    nextScan_ = now + 1.0;
    hazards_.clear();
    leaves_.clear();
    if (!flyFire_) flyFire_ = SceneReader::Named("FlyFire");
    for (GameObject* object : SceneReader::AllTagged("Untagged")) {
        if (object->name == "LaserGate") hazards_.push_back(object);
        if (object->name.starts_with("TreePickup_")) leaves_.push_back(object);
    }
}

glm::vec3 LevelPilot::Steer(const glm::vec3& from, const glm::vec3& towards, double now) {
    if (now >= nextPath_) {
        path_ = SceneReader::Path(from, towards);
        nextPath_ = now + kPathEvery;
    }
    glm::vec3 next = towards;
    for (const glm::vec3& corner : path_)
        if (FlatDistance(from, corner) > 1.5f) {
            next = corner;
            break;
        }
    glm::vec3 direction = Unit(next - from);
    // Laser gates push the way aside.
    for (const Ref<GameObject>& hazard : hazards_) {
        GameObject* object = hazard.Get();
        if (!object || !object->activeInHierarchy()) continue;
        const glm::vec3 away = Flat(from - object->transform().position());
        const float distance = glm::length(away);
        if (distance < kHazardRadius && distance > 1e-3f) {
            direction += away / distance * (kHazardRadius - distance) / kHazardRadius * 2.f;
            Decide("step away from a laser gate");
        }
    }
    // Stuck: little way made since the last check while walking; go sideways a while.
    if (now >= nextCheck_) {
        if (FlatDistance(lastCheck_, from) < 0.6f && now > detourUntil_) {
            detourUntil_ = now + 1.2;
            detourSide_ = std::uniform_int_distribution<int>(0, 1)(random_) ? 1.f : -1.f;
            Decide("stuck: detour");
        }
        lastCheck_ = from;
        nextCheck_ = now + 2.0;
    }
    if (now < detourUntil_) {
        const glm::vec3 d = Unit(direction);
        direction = glm::vec3(d.z, 0.f, -d.x) * detourSide_ + d * 0.3f;
    }
    return Unit(direction);
}

void LevelPilot::Move(glm::vec3 direction, float strength, InputFrame& held) const {
    // The player's stick moves relative to the camera: forward is "Vertical", right
    // is "Horizontal".
    const glm::vec3 forward = SceneReader::CameraForward();
    const glm::vec3 right{forward.z, 0.f, -forward.x};
    direction = Unit(direction) * strength;
    held.axes["Vertical"] = std::clamp(glm::dot(direction, forward), -1.f, 1.f);
    held.axes["Horizontal"] = std::clamp(glm::dot(direction, right), -1.f, 1.f);
}

std::string LevelPilot::UsePowers(float distance, bool facing) const {
    // Only looked at when one of them could be used.
    if (distance >= kPowerRange && !(facing && distance < kGunRange)) return {};
    const std::vector<SceneReader::VisibleButton> buttons =
        SceneReader::Buttons({"Power1", "Power2", "Power3", "Power4", "FireRocket"});
    if (distance < kPowerRange)
        for (const char* power : {"Power1", "Power4", "Power3", "Power2"})
            if (SceneReader::Find(buttons, power)) return power;
    if (facing && distance < kGunRange && SceneReader::Find(buttons, "FireRocket")) return "FireRocket";
    return {};
}

void LevelPilot::Fly(GameObject& dragon, GameObject& target, double now, InputFrame& held,
                     std::vector<std::string>& holds) {
    const glm::vec3 at = dragon.transform().position();
    const glm::vec3 goal = BodyOf(target);
    const glm::vec3 forward = Unit(dragon.transform().forward());
    const glm::vec3 right{forward.z, 0.f, -forward.x};
    // The flame leaves the mouth, as a player sees it come out of the head.
    glm::vec3 mouth = at + glm::vec3(0.f, kAboveDragon, 0.f) + forward * kMouthAhead;
    if (const Transform* head = dragon.transform().Find("FireMouth")) mouth = head->position();
    const glm::vec3 to = Unit(goal - at);
    const float ahead = glm::dot(to, forward);
    const float side = glm::dot(to, right);
    const float distance = FlatDistance(at, goal);
    // Speeds from the last frame: the dragon coasts (it is not slowed by gravity or
    // ground), so it brakes on how fast it closes in and climbs, not only on how far.
    const double step = now - lastFly_;
    float rising = 0.f, closing = 0.f;
    if (step > 0.0 && step < 0.5 && &target == lastFlyTarget_.Get()) {
        rising = (at.y - lastFlyAt_.y) / static_cast<float>(step);
        closing = (lastFlyDistance_ - distance) / static_cast<float>(step);
    }
    lastFly_ = now;
    lastFlyAt_ = at;
    lastFlyDistance_ = distance;
    lastFlyTarget_ = &target;
    // The mouth is kept level with the body: climb or sink on the height left to make
    // up, less what the present climb will make up by itself.
    const float climb = goal.y - mouth.y - rising * 0.5f;
    if (climb > 0.3f) holds.push_back("DragonUp");
    if (climb < -0.3f) holds.push_back("DragonDown");
    // "Horizontal" turns the dragon, "Vertical" drives it forward. It turns on the spot
    // until it faces the body, then holds a stand-off: near enough for the flame, far
    // enough not to touch the flyer (a touch lands it).
    const float turn = ahead < 0.f ? (side >= 0.f ? 1.f : -1.f) : std::clamp(side * 4.f, -1.f, 1.f);
    held.axes["Horizontal"] = turn;
    float drive = 0.f;
    if (ahead > 0.7f) drive = std::clamp((distance - kStandOff) * 0.25f - closing * 0.3f, -1.f, 1.f);
    if (distance < kTooClose) drive = -1.f;
    held.axes["Vertical"] = drive;
    // Breathing costs nothing: the flame is kept on while the body is within its reach.
    const glm::vec3 along = Unit(dragon.transform().forward());
    const float onLine = std::clamp(glm::dot(goal - mouth, along), 0.f, kBreathReach);
    const float offLine = glm::length(goal - (mouth + along * onLine));
    const bool fire = offLine < kBreathWidth && glm::dot(goal - mouth, along) > -1.f;
    if (fire != firing_) {
        firing_ = fire;
        if (fire) {
            ++shots_;
            Decide(fmt::format("breathe fire at {}", target.name));
        }
    }
    if (fire) holds.push_back("FlyingFire");
}

std::string LevelPilot::AirPlay(GameObject& player, double now, InputFrame& held,
                                std::vector<std::string>& holds) {
    const glm::vec3 at = player.transform().position();
    if (now >= nextAirLook_) {
        nextAirLook_ = now + 0.25;
        airButtons_ = SceneReader::Buttons({"ToDRAGON", "FlyButton"});
    }
    if (SceneReader::Find(airButtons_, "ToDRAGON")) {
        airButtons_.clear();
        Decide("transform into the dragon");
        return "ToDRAGON";
    }
    GameObject* target = ChooseTarget(player, now);
    // A gun tower pays nothing: a new take-off calls a flyer in instead.
    if (target && !PaysPoints(*target)) target = nullptr;
    if (SceneReader::Find(airButtons_, "FlyButton")) {
        // Taking off right under a flyer lifts the dragon into it, and a touch lands it.
        if (target && FlatDistance(at, BodyOf(*target)) < kTakeOffClear) {
            Decide("walk out from under a flyer");
            Move(at - BodyOf(*target), 1.f, held);
            return {};
        }
        airButtons_.clear();
        Decide("take off");
        return "FlyButton";
    }
    if (!flyFire_ || !flyFire_->activeInHierarchy()) return {};  // still changing form
    if (!target) {
        firing_ = false;
        // Flyers come with take-offs: land, and the next take-off brings one.
        Decide("land to call a flyer in");
        holds.push_back("DragonDown");
        return {};
    }
    Fly(player, *target, now, held, holds);
    return {};
}

std::string LevelPilot::Play(double now, int mode, InputFrame& held, std::vector<std::string>& holds) {
    if (!player_ || !player_->activeInHierarchy() || now >= nextPlayerLook_) {
        player_ = SceneReader::Tagged("Player");
        nextPlayerLook_ = now + 1.0;
    }
    GameObject* player = player_.Get();
    if (!player) return {};
    const glm::vec3 at = player->transform().position();
    Scan(now);
    // Air mode is fought by the dragon, in the air.
    if (mode == 2) return AirPlay(*player, now, held, holds);

    GameObject* target = ChooseTarget(*player, now);
    if (!target) {
        firing_ = false;
        // Nothing to fight: fetch leaf power if a pickup is in play.
        GameObject* leaf = nullptr;
        for (const Ref<GameObject>& pickup : leaves_)
            if (GameObject* object = pickup.Get(); object && object->activeInHierarchy() &&
                (!leaf || FlatDistance(at, object->transform().position()) <
                              FlatDistance(at, leaf->transform().position())))
                leaf = object;
        if (leaf && FlatDistance(at, leaf->transform().position()) > 1.f) {
            Decide("fetch leaf power");
            Move(Steer(at, leaf->transform().position(), now), 1.f, held);
        } else {
            Decide("wait for enemies");
        }
        return {};
    }
    const glm::vec3 goal = target->transform().position();
    const float distance = FlatDistance(at, goal);
    const glm::vec3 toTarget = Unit(goal - at);
    const bool facing = glm::dot(Unit(player->transform().forward()), toTarget) > kFacing;
    if (distance > kCloseIn) {
        Move(Steer(at, goal, now), 1.f, held);
    } else {
        // Close: only turn to it (a small push turns the robot without walking it in).
        Move(toTarget, 0.12f, held);
    }
    const bool fire = facing && distance < kGunRange;
    if (fire != firing_) {
        firing_ = fire;
        if (fire) {
            ++shots_;
            Decide(fmt::format("fire at {}", target->name));
        }
    }
    if (fire) held.buttons["FireMachineGuns"] = true;
    std::string power;
    if (now >= nextPowers_) {
        nextPowers_ = now + 0.3;
        power = UsePowers(distance, facing);
    }
    if (!power.empty()) {
        ++shots_;
        Decide("use " + power);
    }
    return power;
}

}  // namespace rf
