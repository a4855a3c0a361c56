/*
 * Evaluates a list of sine waves each frame and adds each value to one component of the object's
 * position, rotation or scale. Start records the pose and sets `dirty`; the next Update restores
 * that pose, takes the current time as zero and clears the flag. Setting `dirty` again therefore
 * replays the movement from the recorded pose.
 */
#include "effects/SmoothSineMovement.h"

#include "platform/core/GameObject.h"
#include "platform/core/SafeAccess.h"
#include "platform/time/Time.h"

#include <cmath>
#include <numbers>

namespace rf {

float SmoothSineMovement::sinSpeed(float t, float amplitude, float frequency, float x) {
    if (frequency == 0.f) {
        LogOnce("SmoothSineMovement: a wave with a period of 0 moves nothing");
        return 0.f;
    }
    // The amplitude is multiplied by this factor too, so a shorter period also gives larger
    // values: a period of 2 s and an amplitude of 1 peak at about 3.14.
    const float w = 2.f * std::numbers::pi_v<float> / frequency;
    return w * amplitude * std::sin(w * (t + x));
}

void SmoothSineMovement::Start() {
    const glm::vec3 p = transform().position();
    const glm::vec3 r = transform().eulerAngles();
    const glm::vec3 s = transform().localScale();
    posX = p.x, posY = p.y, posZ = p.z;
    rotX = r.x, rotY = r.y, rotZ = r.z;
    scaleX = s.x, scaleY = s.y, scaleZ = s.z;
    dirty = true;
}

void SmoothSineMovement::Update() {
    if (dirty) {
        transform().SetPosition({posX, posY, posZ});
        transform().SetEulerAngles({rotX, rotY, rotZ});
        transform().SetLocalScale({scaleX, scaleY, scaleZ});
        bias = Time::time();
        dirty = false;
    }
    const float now = Time::time() - bias;
    for (const SineMovement& m : movements) {
        float v = sinSpeed(now, m.amplitude, m.frequency, m.x);
        // Folding comes before the floor, so the negative half of an `infinite` wave turns
        // positive instead of being cut to `min`.
        if (m.infinite) v = std::abs(v);
        if (v < m.min) v = m.min;
        Apply(m, v);
    }
}

void SmoothSineMovement::Apply(const SineMovement& m, float v) {
    if (m.axis == Axis::NONE) return;
    // The numbering of Axis matters here: ROTATION_Y is 5, so (5 - 1) / 3 = 1 selects rotation and
    // (5 - 1) % 3 = 1 selects y.
    const int group = (static_cast<int>(m.axis) - 1) / 3;  // 0 position, 1 rotation, 2 scale
    const int i = (static_cast<int>(m.axis) - 1) % 3;
    Transform& t = transform();
    glm::vec3 unit(0.f);
    unit[i] = 1.f;
    if (m.absolute) {
        if (group == 0) {
            glm::vec3 p = t.position();
            p[i] = glm::vec3(posX, posY, posZ)[i] + v;
            t.SetPosition(p);
        } else if (group == 1) {
            glm::vec3 r = t.eulerAngles();
            r[i] = glm::vec3(rotX, rotY, rotZ)[i] + v;
            t.SetEulerAngles(r);
        } else {
            glm::vec3 s = t.localScale();
            s[i] = glm::vec3(scaleX, scaleY, scaleZ)[i] + v;
            t.SetLocalScale(s);
        }
        return;
    }
    if (group == 0) t.Translate(unit * v);
    else if (group == 1) t.Rotate(unit * v);
    else t.SetLocalScale(t.localScale() + unit * v);
}

}  // namespace rf
