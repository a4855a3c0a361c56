#include "autopilot/LevelPilot.h"

#include "autopilot/SceneReader.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputFrame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
constexpr float kAboveDragon = 2.3f;  // metres a target's body is best above the dragon
constexpr float kBreathLow = 0.3f;    // heights of a target's body over the dragon still burnt
constexpr float kBreathHigh = 4.3f;
constexpr float kBodyMiddle = 0.7f;   // metres from the foot of an enemy's body to its middle
constexpr float kBreathFrom = 3.5f;   // flat metres: nearer, the flame starts behind the target
constexpr float kBreathReach = 13.f;  // flat metres from the dragon to the flame's tip
constexpr float kBreathWidth = 1.8f;  // metres off the flame's line still burnt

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

void LevelPilot::Fly(GameObject& dragon, GameObject& target, InputFrame& held, std::vector<std::string>& holds) {
    const glm::vec3 at = dragon.transform().position();
    glm::vec3 goal = target.transform().position();
    // A flyer's body hovers metres above the point it stands on: the body is aimed at.
    if (const Transform* body = target.transform().Find("Model"))
        goal = body->position() + glm::vec3(0.f, kBodyMiddle, 0.f);
    const glm::vec3 forward = Unit(dragon.transform().forward());
    const glm::vec3 right{forward.z, 0.f, -forward.x};
    const glm::vec3 to = Unit(goal - at);
    const float ahead = glm::dot(to, forward);
    const float side = glm::dot(to, right);
    const float distance = FlatDistance(at, goal);
    // The breath leaves the mouth above the dragon's nose and burns a narrow line in
    // front of it: the dragon keeps the target's body at the mouth's height and
    // breathes only when the body stands on that line.
    const float climb = goal.y - kAboveDragon - at.y;
    const float offLine = std::fabs(side) * distance;
    // "Horizontal" turns the dragon, "Vertical" drives it forward; close in it slows
    // so that it turns onto the target instead of flying past it.
    const float turn = ahead < 0.f ? (side >= 0.f ? 1.f : -1.f) : std::clamp(side * 4.f, -1.f, 1.f);
    held.axes["Horizontal"] = turn;
    float drive = 0.f;  // not facing it: turn on the spot, or it is circled for ever
    if (ahead > 0.8f) drive = distance > kBreathReach ? 1.f : (distance > kBreathFrom + 2.f ? 0.2f : 0.f);
    if (ahead > 0.f && distance < kBreathFrom) drive = -0.3f;  // too close for the flame: back off
    held.axes["Vertical"] = drive;
    if (climb > 0.8f) holds.push_back("DragonUp");
    if (climb < -0.8f) holds.push_back("DragonDown");
    const bool fire = ahead > 0.f && offLine < kBreathWidth && distance < kBreathReach + 1.f &&
                      goal.y - at.y > kBreathLow && goal.y - at.y < kBreathHigh;
    if (fire != firing_) {
        firing_ = fire;
        if (fire) {
            ++shots_;
            Decide(fmt::format("breathe fire at {}", target.name));
        }
    }
    if (fire) holds.push_back("FlyingFire");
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
    if (mode == 2 && now >= nextPowers_) {
        const std::vector<SceneReader::VisibleButton> buttons = SceneReader::Buttons({"ToDRAGON", "FlyButton"});
        if (SceneReader::Find(buttons, "ToDRAGON")) {
            Decide("transform into the dragon");
            return "ToDRAGON";
        }
        if (SceneReader::Find(buttons, "FlyButton")) {
            Decide("take off");
            return "FlyButton";
        }
    }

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
    if (flyFire_ && flyFire_->activeInHierarchy()) {
        Fly(*player, *target, held, holds);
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
