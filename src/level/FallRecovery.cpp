/*
 * Watches the active player each frame and sweeps for stray enemies and traffic twice a second. A
 * player inside the bounds updates the last checkpoint, while one outside is moved to ReturnPoint.
 * Both the player check and the sweep decide through IsOut. The start point is recorded on the
 * first frame with a player, before the bounds test, so a recovery has somewhere to go.
 */
#include "level/FallRecovery.h"

#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ObjectPool.h"
#include "platform/time/Time.h"

#include <cmath>
#include <limits>

namespace rf {
namespace {

// The sweep searches by tag, so it runs less often than the player check.
constexpr float kStrayCheckEvery = 0.5f;
constexpr float kLift = 0.5f;  // comes back a little above the ground and settles

}  // namespace

// The comparisons are negated so that NaN coordinates count as out. With bounds of 60 and a margin
// of 4, x = 64 is still in and x = 65 is out; bounds.y limits z.
bool FallRecovery::IsOut(const glm::vec3& p) const {
    return !(p.y >= floor) || !(std::fabs(p.x) <= bounds.x + margin) ||
           !(std::fabs(p.z) <= bounds.y + margin);
}

glm::vec3 FallRecovery::ReturnPoint() const {
    if (const Transform* checkpoint = lastCheckpoint_.Get()) return checkpoint->position();
    return start_;
}

void FallRecovery::Update() {
    GameManager* game = manager.Get();
    GameObject* player = game ? game->activePlayer.Get() : nullptr;
    if (player) {
        const glm::vec3 at = player->transform().position();
        if (!started_) {
            // The start point the player was placed on (or the place itself).
            started_ = true;
            // Stays the return point when the level lists no starts.
            start_ = at;
            float nearest = std::numeric_limits<float>::max();
            if (Transform* list = starts.Get())
                for (Transform* start : list->children())
                    if (const float d = glm::distance(start->position(), at); d < nearest) {
                        nearest = d;
                        start_ = start->position();
                    }
        }
        if (IsOut(at)) {
            Recover(*player);
        } else {
            for (const Zone& zone : checkpoints) {
                const Transform* t = zone.at.Get();
                if (!t) continue;
                // Zones are boxes along the world axes; a zone object's rotation has no effect. If
                // zones overlap, the later one in the list wins.
                const glm::vec3 d = glm::abs(at - t->position());
                if (d.x <= zone.halfSize.x && d.y <= zone.halfSize.y && d.z <= zone.halfSize.z)
                    lastCheckpoint_ = zone.at;
            }
        }
    }
    strayClock_ += Time::deltaTime();
    if (strayClock_ >= kStrayCheckEvery) {
        strayClock_ = 0.f;
        RemoveStrays();
    }
}

void FallRecovery::Recover(GameObject& player) {
    const glm::vec3 from = player.transform().position();
    const glm::vec3 to = ReturnPoint() + glm::vec3(0.f, kLift, 0.f);
    player.transform().SetPosition(to);
    if (auto* body = player.GetComponent<Rigidbody>()) {
        // Without this the fall speed would carry on from the new place.
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
    }
    Log::Info(
        "{} fell out of the world at ({:.1f}, {:.1f}, {:.1f}); back at {} ({:.1f}, {:.1f}, "
        "{:.1f})",
        player.name, from.x, from.y, from.z,
        lastCheckpoint_ ? lastCheckpoint_->gameObject().name : std::string("its start point"), to.x,
        to.y, to.z);
}

void FallRecovery::RemoveStrays() {
    for (const char* tag : {"Enemy", "TrafficCar", "Vehicle"}) {
        GameObject::FindGameObjectsWithTag(tag, found_);
        for (GameObject* object : found_) {
            // Only whole things: a part of a level or of an enemy goes with its owner.
            if (object->transform().parent() != nullptr) continue;
            const glm::vec3 at = object->transform().position();
            if (!IsOut(at)) continue;
            bool replace = false;
            // Enemies claimed here leave the living count; traffic is just removed.
            if (LevelHooks::ClaimFallenEnemy(*object)) {
                if (GameManager* game = manager.Get()) {
                    game->num -= 1;
                    replace = true;
                }
            }
            Log::Info(
                "{} fell out of the world at ({:.1f}, {:.1f}, {:.1f}); removed without points",
                object->name, at.x, at.y, at.z);
            // Comes after the log line, which still needs the object's name and position.
            ObjectPool::Return(object);
            // Once the first wave has come, one comes in its place, as after a death;
            // before it, the wave still comes as the level has it.
            if (replace && !manager->spawnOnce) manager->SpawnEnemy();
        }
    }
}

}  // namespace rf
