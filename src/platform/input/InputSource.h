#pragma once

namespace rf {

struct InputFrame;

// A device or a script that fills in what it holds at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace rf
