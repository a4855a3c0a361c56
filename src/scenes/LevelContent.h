#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

// One row of the level table: what the level's LevelStats carries.
struct LevelEntry {
    float time = 180.f;
    int pointsToWin = 1000;
    bool showtext = true;
    std::string message;
    std::string freemode;
};

// A place on the map: start points, ground spawn points and air spawn points.
struct MapPoint {
    glm::vec3 position{0.f};
    float yaw = 0.f;  // degrees about +Y
};

// A stand-in enemy kind: the look of its template and the damage it takes.
struct EnemyKind {
    std::string name;
    int health = 50;
    glm::vec4 color{0.7f, 0.2f, 0.2f, 1.f};
};

// The level scene's content: the level table and the layout that the game manager's
// spawner and placement rely on, read from `levels.json` in the content folder.
//
// Reading never fails. Every bad or missing entry is reported with the file, the
// level and the field, and replaced by the built-in value of Defaults() for that
// entry, so the level scene always gets a table it can play:
// - no file, unreadable file, not JSON, or a root that is not an object: the whole
//   built-in content;
// - a bad field of a level: that field of the same level from the built-in table;
//   a missing level (fewer than 19): the built-in level; levels past the 19th are
//   ignored, as the progression ends at index 18;
// - a bad map point or enemy kind: dropped (a coordinate must be finite and within
//   100 km of the centre); a list that ends up shorter than its
//   minimum (4 start points, alwaysActiveEnemies + 2 ground points, 3 air points,
//   one kind per ground set, 2 flying kinds): the whole built-in list;
// - a bad number (health, counters): the built-in one; a counter larger than its
//   set is cut to the set's length, as the spawner draws kinds up to the counter.
// The bytes of content/levels.json as built into the program (a generated source).
std::string_view EmbeddedLevelsJson();

class LevelContent {
public:
    static constexpr int kLevelCount = 19;  // level indices 0 to 18
    static constexpr int kMinPlayerStarts = 4;
    static constexpr int kMinAirSpawns = 3;
    static constexpr int kFlyingKinds = 2;
    static constexpr std::string_view kFileName = "levels.json";

    std::vector<LevelEntry> levels;
    std::string freemode;
    float playerHealth = 100.f;
    int alwaysActiveEnemies = 2;
    int enemyCounter = 3;
    int advancedCounter1 = 3;
    int advancedCounter2 = 3;
    int advancedCounter3 = 3;
    std::vector<EnemyKind> enemies;
    std::vector<EnemyKind> FreeModeEnemies;
    std::vector<EnemyKind> Advancedmode_enemies_1;
    std::vector<EnemyKind> Advancedmode_enemies_2;
    std::vector<EnemyKind> Advancedmode_enemies_3;
    std::vector<EnemyKind> FlyingEnemy;
    std::vector<MapPoint> playerStarts;
    std::vector<MapPoint> groundSpawns;
    std::vector<MapPoint> airSpawns;

    // What was wrong with the file, one line each, as logged.
    std::vector<std::string> errors;

    // The built-in content: the shipped content/levels.json as it was when the game
    // was built (embedded in the program), read once.
    static LevelContent Defaults();
    // Reads `text` as the content of `fileName` (the name used in the messages).
    // Logs each error.
    static LevelContent Parse(std::string_view text, std::string_view fileName);
    // Reads the level file of ContentDir(). Logs each error.
    static LevelContent Load();
    // $ROBOTFORMS_CONTENT when set (an installed game), else the source tree's folder.
    static std::filesystem::path ContentDir();
};

}  // namespace rf
