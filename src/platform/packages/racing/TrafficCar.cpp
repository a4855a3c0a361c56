/*
 * Drives a car straight along +Z, or round a closed loop of waypoints. PlaceOnRoute finds the leg
 * nearest to a point and stores that leg's end in next; Update steers toward route[next] and moves
 * the index on at each waypoint it reaches.
 */
#include "platform/packages/racing/TrafficCar.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace rf {
namespace {

constexpr float kArrived = 0.05f;

// The distance from `p` to the leg a-b on the ground.
float LegDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
    const float len = glm::dot(ab, ab);
    // Clamping t keeps the nearest point between a and b; two equal waypoints give len 0, and the
    // distance is then taken to a instead of dividing by zero.
    const float t = len > 0.f ? glm::clamp(glm::dot(ap, ab) / len, 0.f, 1.f) : 0.f;
    return glm::length(ap - ab * t);
}

}  // namespace

void TrafficCar::PlaceOnRoute(const glm::vec3& at) {
    transform().SetPosition(at);
    if (route.size() < 2) return;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < route.size(); ++i) {
        const float d = LegDistance(at, route[i], route[(i + 1) % route.size()]);
        if (d < best) {
            best = d;
            next = (i + 1) % route.size();
        }
    }
    const glm::vec3 ahead = route[next] - at;
    // On top of the waypoint there is no direction to face, so the rotation stays as it was.
    if (ahead.x * ahead.x + ahead.z * ahead.z > 1e-6f)
        transform().SetRotation(glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0, 1, 0)));
}

void TrafficCar::Update() {
    glm::vec3 at = transform().position();
    if (route.size() < 2) {
        at.z += speed * Time::deltaTime();
        transform().SetPosition(at);
        return;
    }
    // A step may pass a waypoint: the rest of it goes on along the next leg.
    float left = speed * Time::deltaTime();
    // With speed 14 and a 0.5 s frame, left is 7: a waypoint 3 away is reached and 4 go on along
    // the next leg. The bound on legs ends the loop when the waypoints coincide and left never
    // shrinks.
    for (size_t legs = 0; left > 0.f && legs <= route.size(); ++legs) {
        if (next >= route.size()) next = 0;
        const glm::vec3 to = route[next];
        const glm::vec3 ahead = to - at;
        const float distance = glm::length(ahead);
        if (distance > kArrived) {
            transform().SetRotation(
                glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0, 1, 0)));
        }
        if (distance > left) {
            at += ahead * (left / distance);
            left = 0.f;
        } else {
            at = to;
            left -= distance;
            next = (next + 1) % route.size();
        }
    }
    transform().SetPosition(at);
}

}  // namespace rf
