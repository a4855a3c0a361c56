#pragma once

#include "platform/input/InputFrame.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rf {

// A run's input as text, one frame after another (docs/input-recording.md):
//
//   robotforms-input 1
//   build robotforms 0.1.0 (commit 1a2b3c4)
//   seed 42
//   scene GamePlay              (- for the start scene)
//   frame-rate 60
//   f                           a frame of the usual length (1 / frame rate)
//   k+ W                        what changed in it: keys, named buttons (b+ b-),
//   a 1 Vertical                axes (value, then name), mouse buttons (m+ m-),
//   f*120                       120 frames in which nothing changed
//   f 0.0213                    a frame of another length (a windowed run)
//   p 640 360                   the pointer; t ID PHASE X Y DX DY a finger
//   focus 0                     the window lost (0) or got (1) the focus
//   end
//
// Each frame holds what every input device said in it, merged; a replay gives the
// game the same frames in the same order, each of the recorded length.
struct InputRecording {
    struct Frame {
        double seconds = 0.0;  // the frame's real length
        InputFrame input;
        std::optional<bool> focus;  // the window's focus changed before this frame
    };

    std::string build;
    std::uint64_t seed = 0;
    std::string scene;  // empty: the start scene
    double frameRate = 60.0;
    std::vector<Frame> frames;

    // Reads a whole recording; false with `error` naming the line that is wrong.
    static bool Read(std::istream& in, InputRecording& out, std::string& error);

    static void WriteHeader(std::ostream& out, const std::string& build, std::uint64_t seed,
                            const std::string& scene, double frameRate);
    // The lines of one frame: what `now` changed since `before`. Frames of the usual
    // length with no change are counted in `unchanged` and written as one line later.
    static void WriteFrame(std::ostream& out, const InputFrame& before, const InputFrame& now,
                           double seconds, double frameRate, std::optional<bool> focus, long long& unchanged);
    static void WriteEnd(std::ostream& out, long long& unchanged);
};

}  // namespace rf
