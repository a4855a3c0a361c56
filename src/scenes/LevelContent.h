#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

// A place on the map: start points, spawn points, checkpoints, pickups.
struct MapPoint {
    glm::vec3 position{0.f};
    float yaw = 0.f;  // degrees about +Y, from -360 to 360
};

// A box standing on the ground: a building, a wall, a pond's basin. `at` is the
// middle of its footprint (x, z); `size` is width (x), height and depth (z).
struct LayoutBox {
    glm::vec2 at{0.f};
    glm::vec3 size{1.f};
};

// A hazard of the level: a laser gate across a street (`size` its beam), a gun tower,
// or a car that blows up when shot (a blast).
struct LayoutHazard {
    enum class Kind { Laser, GunTower, Blast };
    Kind kind = Kind::Laser;
    MapPoint place;
    glm::vec3 size{0.3f, 3.f, 10.f};
};

// A vehicle standing in the level when it starts.
struct LayoutVehicle {
    enum class Kind { Parked, Armoured, EnemyCar, ParkedEnemy };
    Kind kind = Kind::Parked;
    MapPoint place;
};

// Traffic that drives a closed loop of waypoints along the layout's streets; `cars`
// of them, spread along the loop, each brought back some time after it is destroyed.
struct TrafficRoute {
    std::vector<glm::vec3> waypoints;
    int cars = 1;
};

// The arrangement of one level: where everything stands inside its closed edge.
struct LayoutData {
    std::string district;
    // Half the play area's width (x) and depth (z); the edge is closed there.
    glm::vec2 bounds{60.f, 60.f};
    // 0 keeps the content's enemy counters; otherwise only the first `enemyKinds`
    // kinds of the set in play come in this level (each counter capped at it).
    int enemyKinds = 0;
    std::vector<LayoutBox> buildings;
    std::vector<LayoutBox> water;
    std::vector<MapPoint> playerStarts;
    std::vector<MapPoint> groundSpawns;
    std::vector<MapPoint> airSpawns;
    std::vector<MapPoint> checkpoints;
    std::vector<MapPoint> treePickups;
    std::vector<LayoutHazard> hazards;
    std::vector<LayoutVehicle> vehicles;
    std::vector<TrafficRoute> traffic;
    bool hasDanceArea = false;
    LayoutBox danceArea;
};

// One row of the level table: what the level's LevelStats carries, and its layout.
struct LevelEntry {
    float time = 180.f;
    int pointsToWin = 1000;
    // Air mode's own time and target: its flyers come one at a time, so it cannot be
    // played to the ground modes' figures. The same as those when the file gives none.
    float airTime = 180.f;
    int airPointsToWin = 1000;
    std::string airMessage;
    bool showtext = true;
    std::string message;
    std::string freemode;
    LayoutData layout;
};

// A stand-in enemy kind: the look of its template and the damage it takes.
struct EnemyKind {
    std::string name;
    int health = 50;
    glm::vec4 color{0.7f, 0.2f, 0.2f, 1.f};
};

// The level scene's content: the level table, each level with its layout, and the
// enemy sets, read from `levels.json` in the content folder. The file's format is
// described in docs/levels.md.
//
// Reading never fails. Every bad or missing entry is reported with the file, the
// level and the field, and replaced by the built-in value of Defaults() for that
// entry, so the level scene always gets a table it can play:
// - no file, unreadable file, a file over kMaxFileBytes, not JSON, or a root that is
//   not an object: the whole built-in content;
// - a bad field of a level: that field of the same level from the built-in table;
//   a missing level (fewer than 19): the built-in level; levels past the 19th are
//   ignored, as the progression ends at index 18;
// - a bad entry of a list (a point, a building, a hazard, an enemy kind): dropped. A
//   coordinate must be finite and inside the level's play area, a yaw finite and
//   within one turn either way, a size positive and bounded. A list that ends up
//   shorter than its minimum (4 start points, alwaysActiveEnemies + 2 ground points,
//   3 air points, one kind per ground set, 2 flying kinds): the built-in list. A list
//   longer than kMaxListLength: its first kMaxListLength entries, with a line;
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
    // Longer lists are cut, so a runaway file cannot make the level take long to load.
    static constexpr size_t kMaxListLength = 256;
    static constexpr size_t kMaxFileBytes = 4u << 20;
    // The play area of a level: half its width or depth, in metres.
    static constexpr float kMinBounds = 30.f;
    static constexpr float kMaxBounds = 150.f;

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

    // What was wrong with the file, one line each, as logged.
    std::vector<std::string> errors;

    // The built-in content: the shipped content/levels.json as it was when the game
    // was built (embedded in the program), read once.
    static LevelContent Defaults();
    // Reads `text` as the content of `fileName` (the name used in the messages).
    // Logs each error.
    [[nodiscard]] static LevelContent Parse(std::string_view text, std::string_view fileName);
    // Reads the level file of ContentDir(). Logs each error.
    [[nodiscard]] static LevelContent Load();
    // $ROBOTFORMS_CONTENT when set (an installed game), else the source tree's folder.
    static std::filesystem::path ContentDir();
};

}  // namespace rf
