/*
 * Turns input frames into lines of text and back. Writing compares each frame with the one before,
 * and runs of idle frames collect in a counter the caller owns until a frame with something to
 * say, or the end, flushes them. Reading keeps a running state: a frame line copies it into new
 * frames, and the input lines that follow change the last of those frames and the state with it.
 * Both sides therefore depend on the same line order: focus, frame, then changes.
 */
#include "autopilot/InputRecording.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace rf {
namespace {

constexpr const char* kMagic = "robotforms-input 1";

// Key names in KeyCode order.
constexpr const char* kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "LeftControl",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Mouse0", "Mouse1", "Mouse2", "F1", "F2", "F3", "F4",
    "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr int kKeyCount = static_cast<int>(sizeof(kKeyNames) / sizeof(kKeyNames[0]));

// In TouchPhase order: WriteFrame indexes the table with the phase and Read casts the index back,
// so the two must change together.
constexpr const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

std::string KeyName(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "None";
}

// The index found is cast straight to KeyCode, so a new key needs its name at the same position in
// the table as in the enum.
std::optional<KeyCode> KeyNamed(const std::string& name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// Floats as the shortest text that reads back to the same float.
std::string Num(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof(text), v);
    return ec == std::errc() ? std::string(text, end) : "0";
}

std::string NumD(double v) {
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof(text), v);
    return ec == std::errc() ? std::string(text, end) : "0";
}

// Succeeds only when the whole text is the number: "12" passes, while "12x", " 12" and an empty
// text fail.
template <typename T>
bool Parse(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The tolerance absorbs rounding and no more. At 60 frames a second, 0.0167 differs from 1/60 by
// about 0.00003 and is written out as its own length.
bool UsualLength(double seconds, double frameRate) { return std::abs(seconds - 1.0 / frameRate) < 1e-9; }

// The rest of a line after its first `words` words.
std::string Rest(const std::string& line, int words) {
    // Returning the remainder whole keeps names that contain spaces: two words into "a 1 Mouse X"
    // leaves "Mouse X". A line with too few words gives an empty text.
    size_t at = 0;
    for (int i = 0; i < words && at != std::string::npos; ++i) {
        at = line.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : line.substr(at);
}

}  // namespace

// An empty scene is written as "-", which Read turns back into an empty one.
void InputRecording::WriteHeader(std::ostream& out, const std::string& build, std::uint64_t seed,
                                 const std::string& scene, double frameRate) {
    out << kMagic << "\n"
        << "build " << build << "\n"
        << "seed " << seed << "\n"
        << "scene " << (scene.empty() ? "-" : scene) << "\n"
        << "frame-rate " << NumD(frameRate) << "\n";
}

// Collects the changes first, because whether there are any decides between counting the frame and
// writing it. A frame of unusual length or with a focus change is written even when no input
// changed.
void InputRecording::WriteFrame(std::ostream& out, const InputFrame& before, const InputFrame& now,
                                double seconds, double frameRate, std::optional<bool> focus,
                                long long& unchanged) {
    std::ostringstream lines;
    for (KeyCode key : now.keys)
        if (!before.keys.contains(key)) lines << "k+ " << KeyName(key) << "\n";
    for (KeyCode key : before.keys)
        if (!now.keys.contains(key)) lines << "k- " << KeyName(key) << "\n";
    for (const auto& [name, held] : now.buttons)
        if (held && !before.Button(name)) lines << "b+ " << name << "\n";
    for (const auto& [name, held] : before.buttons)
        if (held && !now.Button(name)) lines << "b- " << name << "\n";
    for (const auto& [name, value] : now.axes)
        if (value != before.Axis(name)) lines << "a " << Num(value) << " " << name << "\n";
    // An axis missing from the new frame has gone back to rest; without this line a replay would
    // keep its old value.
    for (const auto& [name, value] : before.axes)
        if (value != 0.f && !now.axes.contains(name)) lines << "a 0 " << name << "\n";
    for (int i = 0; i < InputFrame::kMouseButtons; ++i)
        if (now.mouseButtons[i] != before.mouseButtons[i]) lines << (now.mouseButtons[i] ? "m+ " : "m- ") << i << "\n";
    if (now.pointer != before.pointer) lines << "p " << Num(now.pointer.x) << " " << Num(now.pointer.y) << "\n";
    // Fingers are listed in full in each frame, not as differences, so a frame with a finger down
    // is not counted as unchanged.
    for (const Touch& t : now.touches)
        lines << "t " << t.fingerId << " " << kPhases[static_cast<int>(t.phase)] << " " << Num(t.position.x) << " "
              << Num(t.position.y) << " " << Num(t.deltaPosition.x) << " " << Num(t.deltaPosition.y) << "\n";
    const std::string changes = lines.str();
    const bool usual = UsualLength(seconds, frameRate);
    if (changes.empty() && usual && !focus) {
        ++unchanged;
        return;
    }
    // The idle frames came earlier, so they are flushed before this one. Pressing W after 120 of
    // them gives "f*120", "f", "k+ W". Focus goes ahead of the frame line because Read attaches it
    // to the next frame, and changes go after it because they belong to the last.
    WriteEnd(out, unchanged);
    if (focus) out << "focus " << (*focus ? 1 : 0) << "\n";
    out << (usual ? std::string("f") : "f " + NumD(seconds)) << "\n" << changes;
}

// Called in the middle of a recording as well as at its end. Resetting the count keeps the same
// frames from being written twice.
void InputRecording::WriteEnd(std::ostream& out, long long& unchanged) {
    if (unchanged == 1) out << "f\n";
    if (unchanged > 1) out << "f*" << unchanged << "\n";
    unchanged = 0;
}

// Replaces whatever out held. Header lines that are absent leave the defaults, and on failure out
// keeps what was read up to the wrong line.
bool InputRecording::Read(std::istream& in, InputRecording& out, std::string& error) {
    out = {};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("line {}: {} (\"{}\")", number, what, line);
        return false;
    };
    if (!std::getline(in, line) || line != kMagic) {
        number = 1;
        return fail("not a robotforms input recording");
    }
    ++number;
    InputFrame state;
    std::optional<bool> focus;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "build") {
            out.build = Rest(line, 1);
        } else if (word == "seed") {
            if (!Parse(Rest(line, 1), out.seed)) return fail("the seed is not a whole number");
        } else if (word == "scene") {
            out.scene = Rest(line, 1) == "-" ? "" : Rest(line, 1);
        } else if (word == "frame-rate") {
            // Written as a negated range so that a NaN, which the parser accepts, is refused too.
            // The rate has to come before the frames, whose usual length is worked out from it as
            // they are read.
            if (!Parse(Rest(line, 1), out.frameRate) || !(out.frameRate >= 1.0 && out.frameRate <= 1000.0))
                return fail("the frame rate is not 1 to 1000");
        } else if (word == "f" || word.starts_with("f*")) {
            long long count = 1;
            if (word.size() > 2 && (!Parse(word.substr(2), count) || count < 1 || count > 100000000))
                return fail("a frame count is not a whole number above 0");
            double seconds = 1.0 / out.frameRate;
            if (word == "f" && !Rest(line, 1).empty() &&
                (!Parse(Rest(line, 1), seconds) || !(seconds >= 0.0 && seconds <= 3600.0)))
                return fail("a frame length is not 0 to 3600 seconds");
            // Each copy starts from the state carried over, and the focus change goes to the first
            // alone. Input lines after "f*3" would alter just the third frame.
            for (long long i = 0; i < count; ++i)
                out.frames.push_back({seconds, state, i == 0 ? focus : std::nullopt});
            focus.reset();
        } else if (word == "focus") {
            focus = Rest(line, 1) == "1";
        } else if (word == "end") {
            ended = true;
            break;
        } else if (out.frames.empty()) {
            return fail("input before the first frame");
        } else {
            InputFrame& frame = out.frames.back().input;
            std::string rest = Rest(line, 1);
            if (word == "k+" || word == "k-") {
                auto key = KeyNamed(rest);
                if (!key) return fail("an unknown key");
                if (word == "k+") frame.keys.insert(*key); else frame.keys.erase(*key);
            } else if (word == "b+") {
                frame.buttons[rest] = true;
            } else if (word == "b-") {
                frame.buttons.erase(rest);
            } else if (word == "a") {
                float value = 0.f;
                // The value stands before the name because the name may contain spaces. The parser
                // also takes "inf" and "nan", hence the check for a finite number.
                if (!Parse(Rest(line, 1).substr(0, Rest(line, 1).find(' ')), value) || !std::isfinite(value))
                    return fail("an axis value is not a number");
                const std::string name = Rest(line, 2);
                if (name.empty()) return fail("an axis without a name");
                // A resting axis is removed, so being absent and being zero mean the same in the
                // frames read.
                if (value == 0.f) frame.axes.erase(name); else frame.axes[name] = value;
            } else if (word == "m+" || word == "m-") {
                int button = 0;
                if (!Parse(rest, button) || button < 0 || button >= InputFrame::kMouseButtons)
                    return fail("a mouse button is not 0 to 2");
                frame.mouseButtons[button] = word == "m+";
            } else if (word == "p") {
                float x = 0.f, y = 0.f;
                std::string sx, sy;
                words >> sx >> sy;
                if (!Parse(sx, x) || !Parse(sy, y)) return fail("a pointer position is not two numbers");
                frame.pointer = {x, y};
                frame.hasPointer = true;
            } else if (word == "t") {
                Touch touch;
                std::string id, phase, x, y, dx, dy;
                words >> id >> phase >> x >> y >> dx >> dy;
                int found = -1;
                for (int i = 0; i < 5; ++i)
                    if (phase == kPhases[i]) found = i;
                if (!Parse(id, touch.fingerId) || found < 0 || !Parse(x, touch.position.x) ||
                    !Parse(y, touch.position.y) || !Parse(dx, touch.deltaPosition.x) ||
                    !Parse(dy, touch.deltaPosition.y))
                    return fail("a finger is not ID PHASE X Y DX DY");
                touch.phase = static_cast<TouchPhase>(found);
                frame.touches.push_back(touch);
            } else {
                return fail("an unknown line");
            }
            // What a frame holds carries on into the next; fingers belong to the frame
            // they are listed in.
            state = frame;
            state.touches.clear();
        }
    }
    // A recording cut short can still be played: with at least one frame the result is true, yet
    // error carries a message, so a filled error alone does not mean failure.
    if (!ended) {
        error = "the recording has no end line (cut short?); playing the frames it has";
        return !out.frames.empty();
    }
    return true;
}

}  // namespace rf
