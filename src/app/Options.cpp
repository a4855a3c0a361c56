/*
 * Turns the command line into Options or a one-line error, and writes the help and version texts.
 * ParseOptions wraps Parse, which walks the words, looks each one up in the Flags table and lets
 * that row's handler check and store the value; words that are no flags collect in o.command. The
 * first error ends the walk. CheckTogether judges combinations only once the whole line has been
 * read.
 */
#include "app/Options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#if __has_include("RobotformsVersion.h")
#include "RobotformsVersion.h"
#endif
#ifndef ROBOTFORMS_VERSION
// Stands in when the build provides no version header, so that this file compiles either way.
#define ROBOTFORMS_VERSION "unknown"
#endif
#ifndef ROBOTFORMS_COMMIT
#define ROBOTFORMS_COMMIT ""
#endif

namespace rf {
namespace {

// The whole text must be the number: "5s" fails because parsing stops before the end, and an empty
// text fails at once. from_chars also reads "inf" and "nan", which the isfinite test turns away.
// out may have been written even when the result is false.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "WxH", each side 1 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives 1280 and 720. "1280x720x2" and "1280 x720" fail,
    // since each number must reach exactly to the end of its part.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, width);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, height);
    return e1 == std::errc() && e2 == std::errc() && p1 == begin + x && p2 == end && width >= 1 &&
           height >= 1 && width <= 16384 && height <= 16384;
}

// Reading into an unsigned type accepts no sign, so "-1" fails, as does a number too large for 64
// bits.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A handler reads the flag's value (empty for a switch) into the options and returns
// what is wrong with it, or nothing.
using Handler = std::function<std::string(Options&, const std::string& value)>;

// One row of the option table. valueName does two jobs: it tells Parse whether to take the next
// word, and it completes the "needs ..." error when that word is absent.
struct Flag {
    std::string_view name;
    std::string_view valueName;  // empty: a switch without a value
    Handler apply;
};

std::string Seconds(Options& o, const std::string& v) {
    if (!ParseNumber(v, o.seconds) || o.seconds < 0)
        return "--seconds needs a number of seconds of at least 0, not \"" + v + "\"";
    // Tells a typed value from the default, even when the two are equal; Parse and the headless
    // replay both depend on the difference.
    o.secondsGiven = true;
    return {};
}

// Both bounds are included. out is written before the range is checked, so after a false result it
// may hold a number outside the range.
bool ParseCount(const std::string& text, int lo, int hi, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// "classic", "tank", "air", "advanced" or "free", with ":V" for the variant (0 to 2).
std::string AutoplayMode(Options& o, const std::string& v) {
    // Without a colon, substr takes the whole text and the variant stays 0. "air:2" gives air and
    // 2; "air:" fails, because an empty text is no number.
    const size_t colon = v.find(':');
    const std::string name = v.substr(0, colon);
    const bool known = name == "classic" || name == "tank" || name == "air" || name == "advanced" || name == "free";
    int variant = 0;
    if (!known || (colon != std::string::npos && !ParseCount(v.substr(colon + 1), 0, 2, variant)))
        return "--autoplay-mode needs classic, tank, air, advanced or free (air:0 to air:2, advanced:0 to "
               "advanced:2), not \"" + v + "\"";
    // Stored only after both parts have passed, so a refused text leaves the options as they were.
    o.autoplayMode = name;
    o.autoplayVariant = variant;
    return {};
}

std::string FrameRate(Options& o, const std::string& v) {
    // The range keeps a headless frame, 1 / frameRate, between 1 ms and 1 s of simulated time.
    if (!ParseNumber(v, o.frameRate) || o.frameRate < 1 || o.frameRate > 1000)
        return "--frame-rate needs 1 to 1000 frames per second, not \"" + v + "\"";
    return {};
}

std::string Seed(Options& o, const std::string& v) {
    std::uint64_t seed = 0;
    if (!ParseSeed(v, seed)) return "--seed needs a whole number, not \"" + v + "\"";
    o.seed = seed;
    return {};
}

// Every option, in the order the help lists them. A new option is one row here and
// one line in UsageText.
const std::vector<Flag>& Flags() {
    // Built on the first call and kept from then on, so the pointer Parse takes to a row stays
    // valid.
    static const std::vector<Flag> flags = {
        {"--headless", "", [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
        {"--autoplay", "", [](Options& o, const std::string&) { o.autoplay = true; return std::string(); }},
        {"--autoplay-levels", "a number of levels",
         [](Options& o, const std::string& v) {
             if (!ParseCount(v, 1, 100000, o.autoplayLevels))
                 return "--autoplay-levels needs 1 to 100000 levels, not \"" + v + "\"";
             // Asking for levels turns the autopilot on by itself, so CheckTogether refuses
             // --autoplay-levels beside --replay as well.
             o.autoplay = true;
             return std::string();
         }},
        {"--autoplay-mode", "a mode", AutoplayMode},
        {"--autoplay-level", "a level number",
         [](Options& o, const std::string& v) {
             if (!ParseCount(v, 1, 19, o.autoplayLevel))
                 return "--autoplay-level needs a level from 1 to 19, not \"" + v + "\"";
             return std::string();
         }},
        {"--record", "a file name",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--record needs a file name");
             o.record = v;
             return std::string();
         }},
        {"--replay", "a file name",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--replay needs a file name");
             o.replay = v;
             return std::string();
         }},
        {"--scene", "a scene name",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--scene needs a scene name, not an empty one");
             o.scene = v;
             return std::string();
         }},
        {"--seconds", "a number of seconds", Seconds},
        {"--frames", "a number of frames",
         [](Options& o, const std::string& v) {
             long long frames = 0;
             const char* end = v.data() + v.size();
             auto [ptr, ec] = std::from_chars(v.data(), end, frames);
             // Zero is refused because the headless runner reads a frame count of 0 as not given
             // and goes by the seconds instead.
             if (ec != std::errc() || ptr != end || frames < 1 || frames > 100'000'000)
                 return "--frames needs a whole number of frames from 1 to 100000000, not \"" + v +
                        "\"";
             o.frames = frames;
             return std::string();
         }},
        {"--stop-at-end", "", [](Options& o, const std::string&) { o.stopAtEnd = true; return std::string(); }},
        {"--frame-rate", "frames per second", FrameRate},
        {"--seed", "a whole number", Seed},
        {"--save-dir", "a folder",
         [](Options& o, const std::string& v) {
             // An empty folder would quietly be the player's real save.
             if (v.empty()) return std::string("--save-dir needs a folder, not an empty name");
             o.saveDir = v;
             return std::string();
         }},
        {"--offline", "", [](Options& o, const std::string&) { o.offline = true; return std::string(); }},
        {"--verbose", "", [](Options& o, const std::string&) { o.verbose = true; return std::string(); }},
        {"--screenshot", "a file name",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--screenshot needs a file name");
             o.screenshot = v;
             return std::string();
         }},
        {"--shots", "a folder",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--shots needs a folder");
             o.shots = v;
             return std::string();
         }},
        {"--every", "a number of seconds",
         [](Options& o, const std::string& v) {
             // Zero must not pass: CheckTogether takes an interval of 0 or less to mean that
             // --every was not given.
             if (!ParseNumber(v, o.every) || o.every <= 0)
                 return "--every needs a number of seconds above 0, not \"" + v + "\"";
             return std::string();
         }},
        {"--size", "a size such as 1280x720",
         [](Options& o, const std::string& v) {
             if (!ParseSize(v, o.width, o.height))
                 return "--size needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
             return std::string();
         }},
        {"--fullscreen", "", [](Options& o, const std::string&) { o.fullscreen = true; return std::string(); }},
        {"--gles", "", [](Options& o, const std::string&) { o.gles = true; return std::string(); }},
        {"--mute", "", [](Options& o, const std::string&) { o.mute = true; return std::string(); }},
        {"--version", "", [](Options& o, const std::string&) { o.version = true; return std::string(); }},
        {"--help", "", [](Options& o, const std::string&) { o.help = true; return std::string(); }},
        {"-h", "", [](Options& o, const std::string&) { o.help = true; return std::string(); }},
    };
    return flags;
}

// What the whole line asks for that no single flag can judge.
std::string CheckTogether(const Options& o) {
    // The two flags only make sense as a pair, and this line and the next each name the missing
    // half.
    if (!o.shots.empty() && o.every <= 0) return "--shots needs --every S";
    if (o.shots.empty() && o.every > 0) return "--every needs --shots DIR";
    if (!o.replay.empty() && o.autoplay) return "--replay plays a recording; it does not take --autoplay";
    // The test for an empty name keeps two unset files from counting as the same one.
    if (!o.replay.empty() && o.replay == o.record) return "--record and --replay name the same file";
    // Beyond 2^53 frames a double no longer counts them one by one.
    if (o.seconds * o.frameRate > 9.0e15)
        return fmt::format("--seconds {} is more than a run can count", o.seconds);
    // --stop-at-end lifts this bound but not the one above, which at 60 frames per second lies
    // near 1.5e14 s. The comparison is strict, so a run of exactly kMaxSecondsWithoutStop passes;
    // the value Parse fills in for --autoplay-levels relies on that.
    if (o.seconds > kMaxSecondsWithoutStop && !o.stopAtEnd)
        return fmt::format(
            "--seconds {} is more than a day of simulated time; add --stop-at-end to end with "
            "the level's outcome, or give at most {}",
            o.seconds, kMaxSecondsWithoutStop);
    return {};
}

}  // namespace

namespace {

// An error quotes what was typed; a control byte in it (a line break, an escape)
// would split the one-line error or reach the terminal as a command.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        // Through unsigned char, the bytes of UTF-8 text from 0x80 up stay large and pass
        // unchanged; as a signed char they would be negative and count as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // A line feed, for example, becomes the four characters \x0a.
            line += fmt::format("\\x{:02x}", byte);
        } else {
            line += c;
        }
    }
    return line;
}

// Declared ahead because ParseOptions calls it before its body appears.
ParseResult Parse(const std::vector<std::string>& args);

}  // namespace

// Only the error is escaped, in one place for all the returns in Parse; names and values in the
// options keep their bytes as typed.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result = Parse(args);
    result.error = OneLine(result.error);
    return result;
}

namespace {

ParseResult Parse(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    bool wordsOnly = false;  // after "--": every word belongs to the store command
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (wordsOnly) {
            o.command.push_back(a);
            continue;
        }
        // The first -- after a store word only switches the mode and is not kept: store set KEY --
        // -5 collects store, set, KEY and -5. Before any command, -- falls through and is reported
        // as an unknown option.
        if (a == "--" && !o.command.empty()) {
            wordsOnly = true;
            continue;
        }
        // The match is exact, so a joined form such as --seconds=5 finds no row and ends as an
        // unknown option.
        const Flag* flag = nullptr;
        for (const Flag& f : Flags())
            if (a == f.name) flag = &f;
        // Within `store set KEY VALUE` these would be mistaken for the value the
        // player means; said, not obeyed, so that nothing runs that was not asked.
        if (flag && o.command.size() >= 2 && (a == "--help" || a == "-h" || a == "--version")) {
            result.error = a + " after `store " + o.command[1] +
                           "` is not a value; put -- before a value that starts with -";
            return result;
        }
        if (flag) {
            std::string value;
            if (!flag->valueName.empty()) {
                if (i + 1 >= args.size()) {
                    result.error = a + " needs " + std::string(flag->valueName);
                    return result;
                }
                // The next word is taken whatever it looks like: in --seed --mute the seed handler
                // gets "--mute" and refuses it. Moving i here keeps the loop from reading the
                // value again as a word of its own.
                value = args[++i];
            }
            result.error = flag->apply(o, value);
            // On an error the options still hold what earlier flags have set, so error has to be
            // looked at first.
            if (!result.error.empty()) return result;
        } else if (a.starts_with("-") && o.command.empty()) {
            result.error = "unknown option " + a;
            return result;
        } else if (a.starts_with("--")) {
            // Within a store command only a double dash is refused here; an unlisted word with a
            // single dash, such as -5, goes on to join the command.
            result.error = "unknown option " + a;
            return result;
        } else if (o.command.empty() && a != "store") {
            // Only the first word is checked; the subcommand and its arguments are collected as
            // they come.
            result.error = "unknown command " + a;
            return result;
        } else {
            o.command.push_back(a);
        }
    }
    // Levels in a row end the run themselves: the time is only a bound.
    if (o.autoplayLevels > 0 && !o.secondsGiven) o.seconds = kMaxSecondsWithoutStop;
    // Runs after the loop so that the order of the flags does not matter: --every before --shots
    // is as good as the reverse.
    result.error = CheckTogether(o);
    return result;
}

}  // namespace

// startScene fills the first and the last placeholder, the scene list the middle one. The text is
// a format string, so a literal brace added to it has to be doubled.
std::string UsageText(const std::string& startScene, const std::vector<std::string>& scenes) {
    std::string names;
    for (const std::string& name : scenes) names += (names.empty() ? "" : ", ") + name;
    return fmt::format(
        R"(usage: robotforms [options]
       robotforms store list|get KEY|set KEY VALUE [int|float|text]|delete KEY|repair [--save-dir DIR]
       (a VALUE that starts with - goes after --: store set KEY -- -VALUE)

  --headless        run without a window, as fast as it can, and print a JSON summary
  --autoplay        the autopilot plays, through the same input a player has
  --autoplay-levels N  the autopilot plays N levels (or highway runs) in a row, a
                    summary line each, then the run ends
  --autoplay-mode M the mode it picks: classic (default), tank, air[:V],
                    advanced[:V] or free
  --autoplay-level N  the level it picks (default: the highest unlocked)
  --record FILE     write every input of the run to FILE (a text recording)
  --replay FILE     play a recording back, with its seed, scene and frame lengths
  --scene NAME      start in this scene instead of the start scene ({})
  --seconds S       simulated seconds of a headless run (default 5, at most a day
                    without --stop-at-end); real seconds of a windowed run (default:
                    until the window is closed)
  --frames N        end the run after N frames, whatever the machine's speed
  --stop-at-end     end a headless level run in the frame the level is won, lost or
                    out of time
  --frame-rate HZ   frames per simulated second of a headless run (default 60)
  --seed N          seed of the run's random draws; the same seed repeats a run
  --save-dir DIR    the save folder (default: $XDG_DATA_HOME/robotforms, or
                    ~/.local/share/robotforms when XDG_DATA_HOME is unset)
  --offline         behave as if the device had no connection
  --verbose         also print info lines (toasts, the ad mediator's passes)
  --screenshot FILE save the last frame as PNG (windowed runs; with --seconds S,
                    the frame at second S)
  --shots DIR       with --every S: save a PNG every S seconds (windowed runs)
  --size WxH        the window's size in pixels (default 1280x720)
  --fullscreen      play full screen
  --gles            draw with OpenGL ES 3.0, as a phone does, instead of OpenGL 3.3
  --mute            no sound
  --version         print the version
  --help            print this help

Scenes: {} (letter case does not matter).
The game starts in {}. Without --headless it opens a window when there is a display
(DISPLAY or WAYLAND_DISPLAY), and plays headless otherwise. The last line of a run is
one JSON object. Exit codes: 0 done, 1 a runtime failure, 2 a usage error or an
unknown scene; a run ended by SIGINT or SIGTERM still prints its last line and exits
130 or 143.
)",
        startScene, names, startScene);
}

std::string VersionText() {
    std::string text = std::string("robotforms ") + ROBOTFORMS_VERSION;
    // The commit part is added only when the macro holds some text; the string_view gives its
    // length without a separate string.
    if (std::string_view(ROBOTFORMS_COMMIT).size() > 0)
        text += std::string(" (commit ") + ROBOTFORMS_COMMIT + ")";
    return text;
}

}  // namespace rf
