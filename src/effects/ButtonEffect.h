#pragma once

#include "platform/core/Component.h"

namespace rf {

// A button that rocks from side to side: tilted 5 degrees at the start, then swinging
// to -5 degrees and back at 45 degrees per second, without end.
class ButtonEffect : public Behaviour {
public:
    void Start() override;
};

}  // namespace rf
