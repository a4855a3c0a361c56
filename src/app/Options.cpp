#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace rf {
namespace {

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "WxH", each side 1 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, width);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, height);
    return e1 == std::errc() && e2 == std::errc() && p1 == begin + x && p2 == end && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

bool ParseSeed(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--size") {
            const std::string* v = value("a size such as 1280x720");
            if (!v) return result;
            if (!ParseSize(*v, o.width, o.height)) {
                result.error = "--size needs WIDTHxHEIGHT in pixels, not \"" + *v + "\"";
                return result;
            }
        } else if (a == "--shots") {
            const std::string* v = value("a folder");
            if (!v) return result;
            o.shots = *v;
        } else if (a == "--every") {
            const std::string* v = value("a number of seconds");
            if (!v) return result;
            if (!ParseNumber(*v, o.every) || o.every <= 0) {
                result.error = "--every needs a number of seconds above 0, not \"" + *v + "\"";
                return result;
            }
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return result;
            o.scene = *v;
        } else if (a == "--seconds") {
            const std::string* v = value("a number of seconds");
            if (!v) return result;
            if (!ParseNumber(*v, o.seconds) || o.seconds < 0) {
                result.error = "--seconds needs a number of seconds, not \"" + *v + "\"";
                return result;
            }
            o.secondsGiven = true;
        } else if (a == "--frame-rate") {
            const std::string* v = value("frames per second");
            if (!v) return result;
            if (!ParseNumber(*v, o.frameRate) || o.frameRate < 1 || o.frameRate > 1000) {
                result.error = "--frame-rate needs 1 to 1000 frames per second, not \"" + *v + "\"";
                return result;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a whole number");
            if (!v) return result;
            std::uint64_t seed = 0;
            if (!ParseSeed(*v, seed)) {
                result.error = "--seed needs a whole number, not \"" + *v + "\"";
                return result;
            }
            o.seed = seed;
        } else if (a == "--save-dir") {
            const std::string* v = value("a folder");
            if (!v) return result;
            o.saveDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return result;
            o.screenshot = *v;
        } else if (a.starts_with("--")) {
            result.error = "unknown option " + a;
            return result;
        } else if (o.command.empty() && a != "store") {
            result.error = "unknown command " + a;
            return result;
        } else {
            o.command.push_back(a);
        }
    }
    if (!o.shots.empty() && o.every <= 0) result.error = "--shots needs --every S";
    if (o.shots.empty() && o.every > 0) result.error = "--every needs --shots DIR";
    return result;
}

const char* UsageText() {
    return R"(usage: robotforms [options]
       robotforms store list|get KEY|set KEY VALUE [int|float|text]|delete KEY [--save-dir DIR]

  --headless        run without a window, as fast as it can, and print a JSON summary
  --autoplay        accepted for the bot that will drive the input; no bot plays yet
  --scene NAME      start in this scene instead of the start scene
  --seconds S       simulated seconds of a headless run (default 5); real seconds
                    of a windowed run (default: until the window is closed)
  --frame-rate HZ   frames per simulated second of a headless run (default 60)
  --seed N          seed of the run's random draws; the same seed repeats a run
  --save-dir DIR    the save folder (default: $XDG_DATA_HOME/robotforms)
  --offline         behave as if the device had no connection
  --verbose         also print info lines (toasts, the ad mediator's passes)
  --screenshot FILE save the last frame as PNG (windowed runs; with --seconds S,
                    the frame at second S)
  --shots DIR       with --every S: save a PNG every S seconds (windowed runs)
  --size WxH        the window's size in pixels (default 1280x720)
  --fullscreen      play full screen
  --gles            draw with OpenGL ES 3.0, as a phone does, instead of OpenGL 3.3
  --mute            no sound

Without --headless the game opens a window when there is a display (DISPLAY or
WAYLAND_DISPLAY), and plays headless otherwise.
)";
}

}  // namespace rf
