/*
 * Turns the text of a level file into a LevelContent that stays filled when the input is bad. Load
 * finds and reads the file; Parse starts from a copy of Defaults() and lets a LevelContentReader
 * overwrite the values that pass their checks, so a rejected value leaves the built-in one
 * standing. Defaults() runs the same reader once over the embedded JSON. Problems go through
 * Error, which both logs them and adds them to the content's errors. Read works in a fixed order,
 * because the counters are checked against the enemy sets and the active enemy count against the
 * finished levels.
 */
#include "scenes/LevelContent.h"

#include "platform/log/Log.h"
#include "scenes/LevelContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#ifndef ROBOTFORMS_CONTENT_DIR
// Used when the build sets no folder. It is a relative path, so it depends on the working
// directory.
#define ROBOTFORMS_CONTENT_DIR "content"
#endif

namespace rf {
namespace {

using nlohmann::json;

constexpr float kMaxLevelTime = 24.f * 3600.f;  // beyond a day the countdown text grows silly
// A coarse first limit on all three coordinates; Point then applies the level's own, narrower
// bounds.
constexpr double kMaxCoordinate = 100000.0;     // 100 km, a unit being a metre
constexpr float kLowestPoint = -1.f;            // a point may sit a little in the ground
constexpr float kHighestPoint = 200.f;          // above the rooftops, below the closed sky
constexpr float kMaxYaw = 360.f;

}  // namespace

// Construct the reader only after `out` holds its fallback values: baseAlwaysActive_ keeps the
// count as it is now, and Read returns to it if the file's count does not fit the levels.
LevelContentReader::LevelContentReader(std::string_view fileName, LevelContent& out)
    : file_(fileName), out_(out), baseAlwaysActive_(out.alwaysActiveEnemies) {}

// Builds lines such as: content/levels.json: level 3: "time" must be a positive number of seconds,
// at most a day. An empty `where` stands for the file as a whole and leaves out the middle part.
void LevelContentReader::Error(std::string_view where, std::string_view what) {
    std::string line = file_ + ": ";
    if (!where.empty()) line += std::string(where) + ": ";
    line += what;
    Log::Error("{}", line);
    out_.errors.push_back(std::move(line));
}

// Only logged, not added to errors: for input that is ignored without a built-in value having to
// take its place.
void LevelContentReader::Warning(std::string_view where, std::string_view what) {
    Log::Warning("{}: {}{}{}", file_, where, where.empty() ? "" : ": ", what);
}

std::string LevelContentReader::Quoted(std::string_view key) {
    return fmt::format("\"{}\"", key);
}

// Accepts numbers above 0 up to and including `hi`. On failure `value` is left as it was, which is
// how the built-in figure survives. `rule` is the wording that completes both messages.
bool LevelContentReader::Positive(const json& obj, std::string_view key, std::string_view where,
                                  float& value, float hi, std::string_view rule) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Error(where, Quoted(key) + " is missing (" + std::string(rule) + ")");
        return false;
    }
    // The comparisons are negated so that a NaN would fail them too. The type is tested first
    // because get<double>() throws on a text.
    if (!it->is_number() || !(it->get<double>() > 0.0) || !(it->get<double>() <= hi)) {
        Error(where, Quoted(key) + " must be " + std::string(rule));
        return false;
    }
    value = it->get<float>();
    return true;
}

// Both limits are inclusive, and `value` changes only on success.
bool LevelContentReader::Whole(const json& obj, std::string_view key, std::string_view where,
                               int& value, int lo, int hi, std::string_view rule) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        Error(where, Quoted(key) + " is missing (" + std::string(rule) + ")");
        return false;
    }
    // A whole number written with a decimal point counts as well: 500.0 passes, 500.5 does not.
    bool whole = it->is_number_integer() ||
                 (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>());
    // Compared as a double before the cast, so 3000000000 is refused against the largest int
    // instead of overflowing.
    if (!whole || it->get<double>() < lo || it->get<double>() > hi) {
        Error(where, Quoted(key) + " must be " + std::string(rule));
        return false;
    }
    value = static_cast<int>(it->get<double>());
    return true;
}

// Strict about the type: 1 or "true" in quotes is an error, and `value` then keeps what it had.
bool LevelContentReader::Flag(const json& obj, std::string_view key, std::string_view where,
                              bool& value) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_boolean()) {
        Error(where, Quoted(key) + (it == obj.end() ? " is missing (true or false)"
                                                    : " must be true or false"));
        return false;
    }
    value = it->get<bool>();
    return true;
}

// `required` decides only whether a missing key is reported. A key that is present but empty or
// not a text is an error even for an optional field.
bool LevelContentReader::Text(const json& obj, std::string_view key, std::string_view where,
                              std::string& value, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(where, Quoted(key) + " is missing (a text)");
        return false;
    }
    // get_ref looks at the text without copying it, but throws on another type, so is_string has
    // to come first.
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Error(where, Quoted(key) + " must be a text that is not empty");
        return false;
    }
    value = it->get<std::string>();
    return true;
}

// Reports nothing itself, so that the caller can word the message. `out` needs room for `count`
// floats.
bool LevelContentReader::Numbers(const json& value, size_t count, double lo, double hi,
                                 float* out) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t k = 0; k < count; ++k) {
        if (!value[k].is_number()) return false;
        const double v = value[k].get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) return false;
    }
    // Copied in a second pass, after every entry has passed, so a bad list never leaves `out` half
    // written.
    for (size_t k = 0; k < count; ++k) out[k] = value[k].get<float>();
    return true;
}

// `bounds` is half the play area, measured from the centre. When the yaw is bad the position has
// already been stored, so a point that returns false has to be dropped, not used in part.
bool LevelContentReader::Point(const json& entry, const std::string& where, MapPoint& point,
                               glm::vec2 bounds) {
    if (!entry.is_object()) {
        Error(where, "must be an object with \"position\" and \"yaw\"");
        return false;
    }
    auto pos = entry.find("position");
    bool ok = pos != entry.end() && pos->is_array() && pos->size() == 3;
    for (size_t k = 0; ok && k < 3; ++k) ok = (*pos)[k].is_number();
    if (!ok) {
        Error(where, "\"position\" must be a list of three numbers");
        return false;
    }
    // A point out there would put the player or an enemy beyond the level's closed
    // edge (or where physics loses all precision, or at infinity).
    float p[3];
    // The second part of `bounds` is the depth, so it limits z. With bounds of 60 and 40, a point
    // at x 50, z 45 is refused because of z; one exactly on the edge passes.
    if (!Numbers(*pos, 3, -kMaxCoordinate, kMaxCoordinate, p) || std::fabs(p[0]) > bounds.x ||
        std::fabs(p[2]) > bounds.y || p[1] < kLowestPoint || p[1] > kHighestPoint) {
        Error(where,
              fmt::format("\"position\" must be three finite numbers inside the play area "
                          "(x within {:g}, z within {:g} of the centre, height {:g} to {:g})",
                          bounds.x, bounds.y, kLowestPoint, kHighestPoint));
        return false;
    }
    point.position = {p[0], p[1], p[2]};
    // Leaving out the yaw is fine and keeps the point's current one, 0 in a new MapPoint. A yaw of
    // null counts as present and is refused.
    auto yaw = entry.find("yaw");
    if (yaw != entry.end()) {
        float degrees = 0.f;
        // Wrapped in a list of one so that Numbers can do the type, finiteness and range checks.
        if (!Numbers(json::array({*yaw}), 1, -kMaxYaw, kMaxYaw, &degrees)) {
            Error(where, fmt::format("\"yaw\" must be a number of degrees from {:g} to {:g}",
                                     -kMaxYaw, kMaxYaw));
            return false;
        }
        point.yaw = degrees;
    }
    return true;
}

// Returns how many entries to read and leaves the list itself alone: 300 entries give one error
// and a result of 256.
size_t LevelContentReader::Readable(const json& list, std::string_view where,
                                    std::string_view label) {
    if (list.size() <= LevelContent::kMaxListLength) return list.size();
    Error(where, fmt::format("{} has {} entries, at most {} are read; the rest are ignored", label,
                             list.size(), LevelContent::kMaxListLength));
    return LevelContent::kMaxListLength;
}

// Overwrites the levels already in out_, field by field. out_.levels must hold kLevelCount entries
// beforehand, because they are reached by index.
void LevelContentReader::Levels(const json& root) {
    auto it = root.find("levels");
    if (it == root.end() || !it->is_array()) {
        Error("", "\"levels\" must be a list of " + std::to_string(LevelContent::kLevelCount) +
                      " levels; using the built-in level table");
        return;
    }
    const auto& list = *it;
    if (list.size() < static_cast<size_t>(LevelContent::kLevelCount))
        Error("", "\"levels\" has " + std::to_string(list.size()) + " levels, " +
                      std::to_string(LevelContent::kLevelCount) +
                      " are needed; the missing ones are the built-in levels");
    // Too many levels is only a warning, since nothing has to be replaced; too few is an error, as
    // built-in levels fill the gap.
    if (list.size() > static_cast<size_t>(LevelContent::kLevelCount))
        Warning("", fmt::format("\"levels\" has {} levels; only the first {} are played",
                                list.size(), LevelContent::kLevelCount));
    // Keep this in step with the fields read in the loop. One missing here would still be read,
    // yet be reported as ignored.
    static const std::set<std::string, std::less<>> known = {"time",    "pointsToWin", "showtext",
                                                             "message", "freemode",    "layout",
                                                             "air"};
    for (int i = 0; i < LevelContent::kLevelCount && i < static_cast<int>(list.size()); ++i) {
        // Messages count levels from 1, the table from 0.
        const std::string where = "level " + std::to_string(i + 1);
        const json& entry = list[static_cast<size_t>(i)];
        LevelEntry& level = out_.levels[static_cast<size_t>(i)];
        if (!entry.is_object()) {
            Error(where,
                  "must be an object with \"time\", \"pointsToWin\", \"showtext\", "
                  "\"message\" and \"layout\"; using the built-in level");
            continue;
        }
        // Helps with misspelt names: "tiem" gives a warning here, and the check of "time" then
        // reports that field as missing.
        for (const auto& [key, value] : entry.items())
            if (!known.contains(key)) Warning(where, "unknown field \"" + key + "\" is ignored");
        Positive(entry, "time", where, level.time, kMaxLevelTime,
                 "a positive number of seconds, at most a day");
        Whole(entry, "pointsToWin", where, level.pointsToWin, 1, std::numeric_limits<int>::max(),
              "a whole number of at least 1");
        Flag(entry, "showtext", where, level.showtext);
        Text(entry, "message", where, level.message, true);
        // Without its own figures air mode plays the level's; a bad one of them is the
        // built-in one.
        auto air = entry.find("air");
        // This has to follow the reading of the level's own fields, so that the copies take
        // checked values. If the level's time was bad, air mode gets the built-in time that was
        // kept.
        if (air == entry.end()) {
            level.airTime = level.time;
            level.airPointsToWin = level.pointsToWin;
            level.airMessage = level.message;
        } else if (!air->is_object()) {
            Error(where, "\"air\" must be an object with \"time\", \"pointsToWin\" and "
                         "\"message\"; air mode plays the built-in ones");
        } else {
            const std::string inAir = where + ": \"air\"";
            Positive(*air, "time", inAir, level.airTime, kMaxLevelTime,
                     "a positive number of seconds, at most a day");
            Whole(*air, "pointsToWin", inAir, level.airPointsToWin, 1,
                  std::numeric_limits<int>::max(), "a whole number of at least 1");
            // Within "air" the two numbers are required, but the message may be left out. It then
            // follows the level's message, not the built-in air message.
            if (air->contains("message"))
                Text(*air, "message", inAir, level.airMessage, true);
            else
                level.airMessage = level.message;
        }
        // Optional: Read has already given each level the file's common text, which stays when
        // this field is absent.
        Text(entry, "freemode", where, level.freemode, false);
        // Below index 5 the first enemies come only when the objective panel is
        // closed, so a level there that shows no objective never gets an enemy.
        if (i < 5 && !level.showtext) {
            Error(where,
                  "\"showtext\" must be true for levels 1 to 5, whose first enemies "
                  "come when the objective panel is closed");
            // Corrected in place, so the rest of the level's entry still counts.
            level.showtext = true;
        }
        Layout(entry, where, level.layout);
    }
}

// Stops at the first problem, so a bad kind gives one line. `kind` may be partly filled by then;
// Kinds throws it away.
bool LevelContentReader::ReadKind(const json& entry, const std::string& where, EnemyKind& kind) {
    if (!entry.is_object()) {
        Error(where, "must be an object with \"name\", \"health\" and \"color\"");
        return false;
    }
    if (!Text(entry, "name", where, kind.name, true)) return false;
    if (!Whole(entry, "health", where, kind.health, 1, 1000000, "a whole number of at least 1"))
        return false;
    auto color = entry.find("color");
    // The alpha of 1 stays when the file gives only three numbers.
    float rgba[4] = {0.f, 0.f, 0.f, 1.f};
    // Asks for four numbers only when there are four, otherwise for three, so Numbers turns down a
    // list of two or five by its length.
    const bool ok = color != entry.end() && color->is_array() &&
                    Numbers(*color, color->size() == 4 ? 4 : 3, 0.0, 1.0, rgba);
    if (!ok) {
        Error(where, "\"color\" must be three or four numbers from 0 to 1");
        return false;
    }
    kind.color = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

// Replaces the list as a whole or not at all. Bad entries are dropped, and what remains must reach
// `minimum`: three kinds with one bad still serve a ground set, but two flying kinds with one bad
// bring back the built-in list.
void LevelContentReader::Kinds(const json& parent, std::string_view key, std::string_view label,
                               std::vector<EnemyKind>& list, size_t minimum) {
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_array()) {
        Error("", std::string(label) + " must be a list of enemy kinds; using the built-in kinds");
        return;
    }
    // Gathered apart from `list`, so that falling back needs no undoing and file kinds never mix
    // with built-in ones.
    std::vector<EnemyKind> read;
    const size_t count = Readable(*it, "", label);
    for (size_t i = 0; i < count; ++i) {
        EnemyKind kind;
        if (ReadKind((*it)[i], std::string(label) + " entry " + std::to_string(i + 1), kind))
            read.push_back(std::move(kind));
    }
    if (read.size() < minimum) {
        Error("", std::string(label) + " has " + std::to_string(read.size()) +
                      " usable kinds, at least " + std::to_string(minimum) +
                      " are needed; using the built-in kinds");
        return;
    }
    list = std::move(read);
}

// Call this only after the set has been read, with the size it ended up with.
void LevelContentReader::Counter(const json& root, std::string_view key, int& counter,
                                 size_t setSize) {
    Whole(root, key, "", counter, 1, 1000, "a whole number of at least 1");
    // Tested even when the number itself was bad or missing, because the kept counter may be too
    // large for a set that the file made shorter: a counter of 3 with two kinds becomes 2.
    if (static_cast<size_t>(counter) > setSize) {
        Error("", Quoted(key) + " is " + std::to_string(counter) + " but its set has only " +
                      std::to_string(setSize) + " kinds; using " + std::to_string(setSize));
        counter = static_cast<int>(setSize);
    }
}

// Goes through the root object and keeps going after an error, so one run reports problems from
// all sections. The order of the steps matters, as noted at each.
void LevelContentReader::Read(const json& root) {
    Text(root, "freemode", "", out_.freemode, true);
    // Must come before Levels, which lets a level put its own text in place of this common one.
    for (auto& level : out_.levels) level.freemode = out_.freemode;
    Positive(root, "playerHealth", "", out_.playerHealth, 1.0e6f,
             "a positive number (100 is a full health bar)");
    // Read before the levels: it sets how many ground spawn points each level needs.
    Whole(root, "alwaysActiveEnemies", "", out_.alwaysActiveEnemies, 1, 1000,
          "a whole number of at least 1");

    auto sets = root.find("enemySets");
    if (sets == root.end() || !sets->is_object()) {
        Error("",
              "\"enemySets\" must be an object with the five ground enemy sets; using "
              "the built-in sets");
    } else {
        // Each set is replaced on its own, so a fault in one does not cost the file its other
        // four.
        for (auto [key, list] : {std::pair{"enemies", &out_.enemies},
                                 {"FreeModeEnemies", &out_.FreeModeEnemies},
                                 {"Advancedmode_enemies_1", &out_.Advancedmode_enemies_1},
                                 {"Advancedmode_enemies_2", &out_.Advancedmode_enemies_2},
                                 {"Advancedmode_enemies_3", &out_.Advancedmode_enemies_3}})
            Kinds(*sets, key, fmt::format("\"enemySets.{}\"", key), *list, 1);
    }
    // Has a higher minimum than the ground sets, which can do with one kind.
    Kinds(root, "flyingEnemies", "\"flyingEnemies\"", out_.FlyingEnemy, LevelContent::kFlyingKinds);
    // The spawner draws a kind from 0 to counter - 1 of the set in play; the one
    // enemyCounter serves both the classic and the free-mode set.
    Counter(root, "enemyCounter", out_.enemyCounter,
            std::min(out_.enemies.size(), out_.FreeModeEnemies.size()));
    Counter(root, "advancedCounter1", out_.advancedCounter1, out_.Advancedmode_enemies_1.size());
    Counter(root, "advancedCounter2", out_.advancedCounter2, out_.Advancedmode_enemies_2.size());
    Counter(root, "advancedCounter3", out_.advancedCounter3, out_.Advancedmode_enemies_3.size());

    Levels(root);
    // The first ground spawn needs alwaysActiveEnemies free points among all but the
    // last one (never drawn) and point 0 (held by the spawner's fresh record), in
    // every level.
    const size_t groundMinimum = static_cast<size_t>(out_.alwaysActiveEnemies) + 2;
    // Runs after Levels, when the spawn lists are final. One count serves all levels, so the first
    // level that falls short settles the matter and the loop stops; further short levels are not
    // named.
    for (size_t i = 0; i < out_.levels.size(); ++i) {
        if (out_.levels[i].layout.groundSpawns.size() >= groundMinimum) continue;
        Error("", fmt::format("\"alwaysActiveEnemies\" {} needs at least {} ground spawn points, "
                              "level {} has {}; using {}",
                              out_.alwaysActiveEnemies, groundMinimum, i + 1,
                              out_.levels[i].layout.groundSpawns.size(), baseAlwaysActive_));
        out_.alwaysActiveEnemies = baseAlwaysActive_;
        break;
    }
}

// The static is filled on the first call, and initialising it is thread-safe. Callers get a copy,
// so Parse can write over its own without touching the built-in content.
LevelContent LevelContent::Defaults() {
    static const LevelContent builtIn = [] {
        // The shipped file is read over struct defaults only so that a shipped file
        // that fails its own test still gives 19 levels; its errors are logged.
        LevelContent content;
        // Levels writes by index, so the table needs its full length before the reader runs.
        content.levels.assign(kLevelCount, LevelEntry{});
        LevelContentReader reader("the built-in copy of content/levels.json", content);
        // With exceptions off, text that does not parse gives a discarded value, which is no
        // object and so ends in the else branch.
        const json root = json::parse(EmbeddedLevelsJson(), nullptr, /*allow_exceptions=*/false);
        if (root.is_object()) {
            reader.Read(root);
        } else {
            reader.Error("", "is not one JSON object");
        }
        // Parse starts from a copy of this content. Without the clearing, lines about the built-in
        // text would show up among the errors of the file being read.
        content.errors.clear();
        return content;
    }();
    return builtIn;
}

// Each early return gives the complete built-in content plus one error line, so the caller can use
// the result without asking whether reading worked.
LevelContent LevelContent::Parse(std::string_view text, std::string_view fileName) {
    LevelContent content = Defaults();
    LevelContentReader reader(fileName, content);
    // Comes before parsing, so an oversized text costs no parsing time. The limit is 4 * 1048576 =
    // 4194304 bytes, and a text of exactly that size is still read.
    if (text.size() > kMaxFileBytes) {
        reader.Error("", fmt::format("is {} bytes, more than the {} a level file may have; using "
                                     "the built-in levels",
                                     text.size(), kMaxFileBytes));
        return content;
    }
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // Separate from the object test below so that broken JSON and valid JSON of the wrong shape,
    // such as a list, get different messages.
    if (root.is_discarded()) {
        reader.Error("", "not readable as JSON; using the built-in levels");
        return content;
    }
    if (!root.is_object()) {
        reader.Error("", "must hold one JSON object; using the built-in levels");
        return content;
    }
    reader.Read(root);
    return content;
}

std::filesystem::path LevelContent::ContentDir() {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("ROBOTFORMS_CONTENT"); dir && *dir) return dir;
    return ROBOTFORMS_CONTENT_DIR;
}

// Reads the file into memory and leaves the checking to Parse. A file that is too large or cannot
// be opened gives the built-in content with one error.
LevelContent LevelContent::Load() {
    // The same test as in ContentDir, so that the name in the messages fits the folder really
    // used.
    const bool overridden = std::getenv("ROBOTFORMS_CONTENT") && *std::getenv("ROBOTFORMS_CONTENT");
    const std::filesystem::path file = ContentDir() / kFileName;
    // The file is named as a player or modder knows it, unless it was moved elsewhere.
    const std::string name = overridden ? file.string() : "content/" + std::string(kFileName);
    // Asking for the size first keeps a huge file out of memory. If the size cannot be found, as
    // with a missing file, this check is passed over and the failed opening below reports it.
    std::error_code sizeError;
    if (const auto bytes = std::filesystem::file_size(file, sizeError);
        !sizeError && bytes > kMaxFileBytes) {
        LevelContent content = Defaults();
        // A temporary reader is enough: it writes the error into `content` through its reference,
        // so the line outlives it.
        LevelContentReader(name, content)
            .Error("", fmt::format("is {} bytes, more than the {} a level file may have; using "
                                   "the built-in levels",
                                   bytes, kMaxFileBytes));
        return content;
    }
    // Binary mode hands the bytes on unchanged, with no line-ending conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LevelContent content = Defaults();
        LevelContentReader(name, content).Error("", "cannot be read; using the built-in levels");
        return content;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which Parse then reports as not readable as JSON.
    text << in.rdbuf();
    return Parse(text.str(), name);
}

}  // namespace rf
