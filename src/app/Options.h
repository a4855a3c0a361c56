#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rf {

// What the command line asked for. Options may stand before or after a subcommand.
struct Options {
    bool headless = false;
    bool autoplay = false;
    // The autopilot's choices: levels to play in a row (0: no end of its own), the
    // mode and its variant it picks in the menu, the level (0: the highest unlocked).
    int autoplayLevels = 0;
    std::string autoplayMode = "classic";
    int autoplayVariant = 0;
    int autoplayLevel = 0;
    // Input written to, or played back from, a recording.
    std::filesystem::path record;
    std::filesystem::path replay;
    bool offline = false;
    bool verbose = false;         // info lines too: toasts, the ad mediator's passes
    bool stopAtEnd = false;       // a headless level run ends with the level's outcome
    std::string scene;            // empty: the start scene
    double seconds = 5.0;         // simulated seconds of a headless run
    bool secondsGiven = false;    // --seconds was given: a windowed run ends after it too
    long long frames = 0;         // --frames: the run ends after this many frames; 0: no bound
    double frameRate = 60.0;      // frames per simulated second of a headless run
    std::optional<std::uint64_t> seed;
    std::filesystem::path saveDir;  // empty: the default save folder
    std::filesystem::path screenshot;
    // The window: its size, full screen, OpenGL ES 3.0 instead of OpenGL 3.3, no sound.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool gles = false;
    bool mute = false;
    // A PNG every `every` seconds of a windowed run into `shots` (shot-0001.png, ...).
    std::filesystem::path shots;
    double every = 0.0;
    bool help = false;
    bool version = false;
    std::vector<std::string> command;  // "store" and its words, when given
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a usage error, said in one line
};

// The longest simulated run without --stop-at-end: a day.
inline constexpr double kMaxSecondsWithoutStop = 24.0 * 3600.0;

[[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);

// The help text: the options, the start scene, the scene names, the save folder.
std::string UsageText(const std::string& startScene, const std::vector<std::string>& scenes);
// One line: name, version and the commit it was built from when known.
std::string VersionText();

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a runtime failure, e.g. an unwritable screenshot
inline constexpr int kExitUsage = 2;    // a usage error or an unknown scene

}  // namespace rf
