#include "scenes/LevelContent.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#ifndef ROBOTFORMS_CONTENT_DIR
#define ROBOTFORMS_CONTENT_DIR "content"
#endif

namespace rf {
namespace {

using nlohmann::json;

constexpr float kMaxLevelTime = 24.f * 3600.f;  // beyond a day the countdown text grows silly
constexpr double kMaxCoordinate = 100000.0;       // 100 km, a unit being a metre

// Collects the errors of one file, each line naming the file and where in it.
class Reader {
public:
    // `out` holds the values a bad field falls back to (the built-in content).
    Reader(std::string_view fileName, LevelContent& out)
        : file_(fileName), out_(out), baseAlwaysActive_(out.alwaysActiveEnemies) {}

    void Error(std::string_view where, std::string_view what) {
        std::string line = file_ + ": ";
        if (!where.empty()) line += std::string(where) + ": ";
        line += what;
        Log::Error("{}", line);
        out_.errors.push_back(std::move(line));
    }

    static std::string Quoted(std::string_view key) { return fmt::format("\"{}\"", key); }

    // Each reader leaves `value` as it was (the built-in value) when the field is bad.
    bool Positive(const json& obj, std::string_view key, std::string_view where, float& value,
                  float hi, std::string_view rule) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            Error(where, Quoted(key) + " is missing (" + std::string(rule) + ")");
            return false;
        }
        if (!it->is_number() || !(it->get<double>() > 0.0) || !(it->get<double>() <= hi)) {
            Error(where, Quoted(key) + " must be " + std::string(rule));
            return false;
        }
        value = it->get<float>();
        return true;
    }

    bool Whole(const json& obj, std::string_view key, std::string_view where, int& value, int lo,
               int hi, std::string_view rule) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            Error(where, Quoted(key) + " is missing (" + std::string(rule) + ")");
            return false;
        }
        bool whole = it->is_number_integer() ||
                     (it->is_number_float() && std::floor(it->get<double>()) == it->get<double>());
        if (!whole || it->get<double>() < lo || it->get<double>() > hi) {
            Error(where, Quoted(key) + " must be " + std::string(rule));
            return false;
        }
        value = static_cast<int>(it->get<double>());
        return true;
    }

    bool Flag(const json& obj, std::string_view key, std::string_view where, bool& value) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_boolean()) {
            Error(where, Quoted(key) + (it == obj.end() ? " is missing (true or false)"
                                                        : " must be true or false"));
            return false;
        }
        value = it->get<bool>();
        return true;
    }

    bool Text(const json& obj, std::string_view key, std::string_view where, std::string& value,
              bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(where, Quoted(key) + " is missing (a text)");
            return false;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            Error(where, Quoted(key) + " must be a text that is not empty");
            return false;
        }
        value = it->get<std::string>();
        return true;
    }

    void Levels(const json& root) {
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
        if (list.size() > static_cast<size_t>(LevelContent::kLevelCount))
            Log::Warning("{}: \"levels\" has {} levels; only the first {} are played", file_,
                         list.size(), LevelContent::kLevelCount);
        static const std::set<std::string, std::less<>> known = {"time", "pointsToWin",
                                                                 "showtext", "message", "freemode"};
        for (int i = 0; i < LevelContent::kLevelCount && i < static_cast<int>(list.size()); ++i) {
            const std::string where = "level " + std::to_string(i + 1);
            const json& entry = list[static_cast<size_t>(i)];
            LevelEntry& level = out_.levels[static_cast<size_t>(i)];
            if (!entry.is_object()) {
                Error(where, "must be an object with \"time\", \"pointsToWin\", \"showtext\" and "
                             "\"message\"; using the built-in level");
                continue;
            }
            for (const auto& [key, value] : entry.items())
                if (!known.contains(key))
                    Log::Warning("{}: {}: unknown field \"{}\" is ignored", file_, where, key);
            Positive(entry, "time", where, level.time, kMaxLevelTime,
                   "a positive number of seconds, at most a day");
            Whole(entry, "pointsToWin", where, level.pointsToWin, 1,
                  std::numeric_limits<int>::max(), "a whole number of at least 1");
            Flag(entry, "showtext", where, level.showtext);
            Text(entry, "message", where, level.message, true);
            Text(entry, "freemode", where, level.freemode, false);
            // Below index 5 the first enemies come only when the objective panel is
            // closed, so a level there that shows no objective never gets an enemy.
            if (i < 5 && !level.showtext) {
                Error(where, "\"showtext\" must be true for levels 1 to 5, whose first enemies "
                             "come when the objective panel is closed");
                level.showtext = true;
            }
        }
    }

    bool Point(const json& entry, const std::string& where, MapPoint& point) {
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
        // A point out there would put the player or an enemy where physics and the
        // navmesh lose all precision (or at infinity).
        for (size_t k = 0; k < 3; ++k) {
            const double v = (*pos)[k].get<double>();
            if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
                Error(where, "\"position\" must be three finite numbers within 100 km (" +
                                 std::to_string(static_cast<int>(kMaxCoordinate)) +
                                 " units) of the centre");
                return false;
            }
        }
        for (int k = 0; k < 3; ++k) point.position[k] = (*pos)[static_cast<size_t>(k)].get<float>();
        auto yaw = entry.find("yaw");
        if (yaw != entry.end()) {
            if (!yaw->is_number() || !std::isfinite(yaw->get<double>())) {
                Error(where, "\"yaw\" must be a number of degrees");
                return false;
            }
            point.yaw = yaw->get<float>();
        }
        return true;
    }

    void Points(const json& root, std::string_view key, std::vector<MapPoint>& list,
                size_t minimum) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            Error("", Quoted(key) + " must be a list of at least " + std::to_string(minimum) +
                          " points; using the built-in points");
            return;
        }
        std::vector<MapPoint> read;
        for (size_t i = 0; i < it->size(); ++i) {
            MapPoint point;
            if (Point((*it)[i], Quoted(key) + " entry " + std::to_string(i + 1), point))
                read.push_back(point);
        }
        if (read.size() < minimum) {
            Error("", Quoted(key) + " has " + std::to_string(read.size()) +
                          " usable points, at least " + std::to_string(minimum) +
                          " are needed; using the built-in points");
            return;
        }
        list = std::move(read);
    }

    bool ReadKind(const json& entry, const std::string& where, EnemyKind& kind) {
        if (!entry.is_object()) {
            Error(where, "must be an object with \"name\", \"health\" and \"color\"");
            return false;
        }
        if (!Text(entry, "name", where, kind.name, true)) return false;
        if (!Whole(entry, "health", where, kind.health, 1, 1000000, "a whole number of at least 1"))
            return false;
        auto color = entry.find("color");
        bool ok = color != entry.end() && color->is_array() &&
                  (color->size() == 3 || color->size() == 4);
        for (size_t k = 0; ok && k < color->size(); ++k)
            ok = (*color)[k].is_number() && (*color)[k].get<double>() >= 0.0 &&
                 (*color)[k].get<double>() <= 1.0;
        if (!ok) {
            Error(where, "\"color\" must be three or four numbers from 0 to 1");
            return false;
        }
        for (size_t k = 0; k < color->size(); ++k)
            kind.color[static_cast<int>(k)] = (*color)[k].get<float>();
        return true;
    }

    void Kinds(const json& parent, std::string_view key, std::string_view label,
               std::vector<EnemyKind>& list, size_t minimum) {
        auto it = parent.find(key);
        if (it == parent.end() || !it->is_array()) {
            Error("",
                  std::string(label) + " must be a list of enemy kinds; using the built-in kinds");
            return;
        }
        std::vector<EnemyKind> read;
        for (size_t i = 0; i < it->size(); ++i) {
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

    void Counter(const json& root, std::string_view key, int& counter, size_t setSize) {
        Whole(root, key, "", counter, 1, 1000, "a whole number of at least 1");
        if (static_cast<size_t>(counter) > setSize) {
            Error("", Quoted(key) + " is " + std::to_string(counter) + " but its set has only " +
                          std::to_string(setSize) + " kinds; using " + std::to_string(setSize));
            counter = static_cast<int>(setSize);
        }
    }

    void Read(const json& root) {
        Text(root, "freemode", "", out_.freemode, true);
        for (auto& level : out_.levels) level.freemode = out_.freemode;
        Levels(root);
        Positive(root, "playerHealth", "", out_.playerHealth, 1.0e6f,
               "a positive number (100 is a full health bar)");
        Whole(root, "alwaysActiveEnemies", "", out_.alwaysActiveEnemies, 1, 1000,
              "a whole number of at least 1");

        auto sets = root.find("enemySets");
        if (sets == root.end() || !sets->is_object()) {
            Error("", "\"enemySets\" must be an object with the five ground enemy sets; using "
                      "the built-in sets");
        } else {
            Kinds(*sets, "enemies", "\"enemySets.enemies\"", out_.enemies, 1);
            Kinds(*sets, "FreeModeEnemies", "\"enemySets.FreeModeEnemies\"", out_.FreeModeEnemies,
                  1);
            Kinds(*sets, "Advancedmode_enemies_1", "\"enemySets.Advancedmode_enemies_1\"",
                  out_.Advancedmode_enemies_1, 1);
            Kinds(*sets, "Advancedmode_enemies_2", "\"enemySets.Advancedmode_enemies_2\"",
                  out_.Advancedmode_enemies_2, 1);
            Kinds(*sets, "Advancedmode_enemies_3", "\"enemySets.Advancedmode_enemies_3\"",
                  out_.Advancedmode_enemies_3, 1);
        }
        Kinds(root, "flyingEnemies", "\"flyingEnemies\"", out_.FlyingEnemy,
              LevelContent::kFlyingKinds);
        // The spawner draws a kind from 0 to counter - 1 of the set in play; the one
        // enemyCounter serves both the classic and the free-mode set.
        Counter(root, "enemyCounter", out_.enemyCounter,
                std::min(out_.enemies.size(), out_.FreeModeEnemies.size()));
        Counter(root, "advancedCounter1", out_.advancedCounter1,
                out_.Advancedmode_enemies_1.size());
        Counter(root, "advancedCounter2", out_.advancedCounter2,
                out_.Advancedmode_enemies_2.size());
        Counter(root, "advancedCounter3", out_.advancedCounter3,
                out_.Advancedmode_enemies_3.size());

        Points(root, "playerStarts", out_.playerStarts, LevelContent::kMinPlayerStarts);
        Points(root, "airSpawns", out_.airSpawns, LevelContent::kMinAirSpawns);
        // The first ground spawn needs alwaysActiveEnemies free points among all but the
        // last one (never drawn) and point 0 (held by the spawner's fresh record).
        const size_t groundMinimum = static_cast<size_t>(out_.alwaysActiveEnemies) + 2;
        Points(root, "groundSpawns", out_.groundSpawns, groundMinimum);
        if (out_.groundSpawns.size() < groundMinimum) {
            Error("", "\"alwaysActiveEnemies\" " + std::to_string(out_.alwaysActiveEnemies) +
                          " needs at least " + std::to_string(groundMinimum) +
                          " ground spawn points; using " +
                          std::to_string(baseAlwaysActive_));
            out_.alwaysActiveEnemies = baseAlwaysActive_;
        }
    }

private:
    std::string file_;
    LevelContent& out_;
    int baseAlwaysActive_;  // the ground spawn points of the built-in map fit it
};

}  // namespace

LevelContent LevelContent::Defaults() {
    static const LevelContent builtIn = [] {
        // The shipped file is read over struct defaults only so that a shipped file
        // that fails its own test still gives 19 levels; its errors are logged.
        LevelContent content;
        content.levels.assign(kLevelCount, LevelEntry{});
        Reader reader("the built-in copy of content/levels.json", content);
        const json root = json::parse(EmbeddedLevelsJson(), nullptr, /*allow_exceptions=*/false);
        if (root.is_object()) {
            reader.Read(root);
        } else {
            reader.Error("", "is not one JSON object");
        }
        content.errors.clear();
        return content;
    }();
    return builtIn;
}

LevelContent LevelContent::Parse(std::string_view text, std::string_view fileName) {
    LevelContent content = Defaults();
    Reader reader(fileName, content);
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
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
    if (const char* dir = std::getenv("ROBOTFORMS_CONTENT"); dir && *dir) return dir;
    return ROBOTFORMS_CONTENT_DIR;
}

LevelContent LevelContent::Load() {
    const bool overridden = std::getenv("ROBOTFORMS_CONTENT") && *std::getenv("ROBOTFORMS_CONTENT");
    const std::filesystem::path file = ContentDir() / kFileName;
    // The file is named as a player or modder knows it, unless it was moved elsewhere.
    const std::string name = overridden ? file.string() : "content/" + std::string(kFileName);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LevelContent content = Defaults();
        Reader(name, content).Error("", "cannot be read; using the built-in levels");
        return content;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name);
}

}  // namespace rf
