#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace rf {

enum class Axis {
    NONE = 0,
    POSITION_X = 1,
    POSITION_Y = 2,
    POSITION_Z = 3,
    ROTATION_X = 4,
    ROTATION_Y = 5,
    ROTATION_Z = 6,
    SCALE_X = 7,
    SCALE_Y = 8,
    SCALE_Z = 9
};

// One sine wave of a SmoothSineMovement. `frequency` is the period in seconds (a
// divisor: never 0); `x` shifts the phase by seconds; `infinite` folds the wave to
// its absolute value; the value never goes below `min`, so a default entry (min 0)
// makes half-waves.
struct SineMovement {
    Axis axis = Axis::NONE;
    float amplitude = 0.f;
    float frequency = 1.f;
    bool absolute = false;
    bool infinite = false;
    float x = 0.f;
    float min = 0.f;
};

// Moves, turns or scales its object by sine waves measured from the first frame after
// the scene starts, when the object is put back to where it started. An `absolute`
// entry sets one component to start + value; a relative one adds the value every
// frame along (or about) the object's own axis, so its speed follows the frame rate,
// as the game has it.
class SmoothSineMovement : public Component {
public:
    std::vector<SineMovement> movements;
    bool dirty = false;
    float bias = 0.f;
    float posX = 0.f, posY = 0.f, posZ = 0.f;
    float rotX = 0.f, rotY = 0.f, rotZ = 0.f;
    float scaleX = 1.f, scaleY = 1.f, scaleZ = 1.f;

    void Start() override;
    void Update() override;

    // (2π / f) · A · sin((2π / f) · (t + x)). An f of 0 counts as no wave (0), where it
    // would otherwise fill the object's pose with not-a-number.
    static float sinSpeed(float t, float amplitude, float frequency, float x);

private:
    void Apply(const SineMovement& movement, float v);
};

}  // namespace rf
