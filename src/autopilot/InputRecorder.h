#pragma once

#include "platform/input/InputFrame.h"
#include "platform/input/InputSource.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace rf {

// Writes every frame's input to a recording (InputRecording's format). Polled after
// every other source, it sees what they all said in the frame, merged; the frame's
// real length is the engine's unscaled frame time. Lines reach the file as they are
// made, so a run that ends early leaves what it played.
class InputRecorder : public InputSource {
public:
    // False with `error` when the file cannot be written.
    [[nodiscard]] bool Open(const std::filesystem::path& file, const std::string& build,
                            std::uint64_t seed, const std::string& scene, double frameRate,
                            std::string& error);
    // Writes the end line and closes the file.
    void Close();
    // The window's focus changed: written before the next frame.
    void FocusChanged(bool focused) { focus_ = focused; }

    void Poll(InputFrame& frame) override;

private:
    std::ofstream out_;
    double frameRate_ = 60.0;
    InputFrame last_;
    long long unchanged_ = 0;
    std::optional<bool> focus_;
};

}  // namespace rf
