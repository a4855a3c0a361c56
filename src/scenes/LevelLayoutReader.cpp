// The "layout" object of each level in levels.json (docs/levels.md has the format).

#include "scenes/LevelContentReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace rf {
namespace {

using nlohmann::json;

// Box uses this limit for width and depth alike, and so for ponds and the dance floor as well as
// buildings.
constexpr double kMaxBuildingSide = 300.0;
// The error text in Box spells this limit out as 150, so the two change together.
constexpr double kMaxBuildingHeight = 150.0;  // below the closed sky
constexpr int kMaxCarsOnARoute = 8;
constexpr float kInsideMargin = 0.5f;  // a point this close to a wall counts as inside it

// `box.at` is a ground position, so its y is compared with the point's z. A building at (10, 0)
// that is 4 wide counts as far as 2 + 0.5 from its centre: x = 12.4 is inside, x = 12.5 is not.
// The margin widens the sides but not the top, so a point exactly at roof height or above it is
// outside and can be used.
bool Inside(const LayoutBox& box, glm::vec3 point, float margin) {
    return std::fabs(point.x - box.at.x) < box.size.x / 2.f + margin &&
           std::fabs(point.z - box.at.y) < box.size.z / 2.f + margin && point.y < box.size.y;
}

}  // namespace

// Reads one footprint for buildings, water and the dance area. `box` is written only after both
// fields pass, so a caller that gets false still has its old value. The play area limits the
// centre of the box, not its corners.
bool LevelContentReader::Box(const json& entry, const std::string& where, glm::vec2 bounds,
                             bool withHeight, LayoutBox& box) {
    if (!entry.is_object()) {
        Error(where, "must be an object with \"at\" and \"size\"");
        return false;
    }
    float at[2];
    auto a = entry.find("at");
    if (a == entry.end() || !Numbers(*a, 2, -bounds.x, bounds.x, at) ||
        std::fabs(at[1]) > bounds.y) {
        Error(where, fmt::format("\"at\" must be two numbers (x, z) inside the play area (x within "
                                 "{:g}, z within {:g})",
                                 bounds.x, bounds.y));
        return false;
    }
    float size[3] = {1.f, withHeight ? 1.f : 0.f, 1.f};
    auto s = entry.find("size");
    // The meaning of `size[1]` depends on `withHeight`: the height when three numbers are read,
    // the depth when two are. Numbers accepts 0 as its lower end, hence the separate tests above
    // 0. They come after it in the && chain because Numbers writes nothing when it fails.
    const bool sized =
        s != entry.end() &&
        (withHeight ? Numbers(*s, 3, 0.0, kMaxBuildingSide, size) && size[1] <= kMaxBuildingHeight
                    : Numbers(*s, 2, 0.0, kMaxBuildingSide, size)) &&
        size[0] > 0.f && (withHeight ? size[1] > 0.f && size[2] > 0.f : size[1] > 0.f);
    if (!sized) {
        Error(where, withHeight ? "\"size\" must be width, height and depth, each above 0 (the "
                                  "height at most 150)"
                                : "\"size\" must be width and depth, each above 0");
        return false;
    }
    box.at = {at[0], at[1]};
    // A flat box still gets a height of 1, and a file entry of [20, 10] becomes (20, 1, 10).
    // Inside compares a point's y with that height, so with 0 here a pond would never block a
    // point on the ground.
    box.size = withHeight ? glm::vec3(size[0], size[1], size[2]) : glm::vec3(size[0], 1.f, size[1]);
    return true;
}

// A bad entry costs only itself: Box logs the reason and the rest are kept. An absent key or a
// value that is not a list leaves `list` untouched, while a list whose entries all fail replaces
// it with an empty one.
void LevelContentReader::Boxes(const json& layout, std::string_view key, const std::string& where,
                               glm::vec2 bounds, bool withHeight, std::vector<LayoutBox>& list) {
    auto it = layout.find(key);
    if (it == layout.end()) return;  // none
    const std::string label = Quoted(std::string("layout.") + std::string(key));
    if (!it->is_array()) {
        Error(where, label + " must be a list; it is left out");
        return;
    }
    std::vector<LayoutBox> read;
    const size_t count = Readable(*it, where, label);
    for (size_t i = 0; i < count; ++i) {
        LayoutBox box;
        if (Box((*it)[i], where + ": " + label + " entry " + std::to_string(i + 1), bounds,
                withHeight, box))
            read.push_back(box);
    }
    list = std::move(read);
}

// `minimum` decides how strict this is. Above 0, a missing key, a wrong type or too few usable
// points returns false and leaves `list` alone, and Layout then gives up the whole layout. At 0
// the result is always true, and an absent key is not even logged. Of `read`, only the bounds and
// the buildings are used.
bool LevelContentReader::Points(const json& layout, std::string_view key, const std::string& where,
                                const LayoutData& read, std::vector<MapPoint>& list,
                                size_t minimum) {
    const std::string label = Quoted(std::string("layout.") + std::string(key));
    auto it = layout.find(key);
    if (it == layout.end() || !it->is_array()) {
        if (it == layout.end() && minimum == 0) return true;  // none
        Error(where, fmt::format("{} must be a list of at least {} points{}", label, minimum,
                                 minimum ? "; using the built-in layout" : "; it is left out"));
        return minimum == 0;
    }
    std::vector<MapPoint> points;
    // Entries beyond the length limit are not looked at, so they cannot make up for bad ones
    // before them.
    const size_t count = Readable(*it, where, label);
    for (size_t i = 0; i < count; ++i) {
        const std::string at = where + ": " + label + " entry " + std::to_string(i + 1);
        MapPoint point;
        if (!Point((*it)[i], at, point, read.bounds)) continue;
        // A start or a spawn inside a building would put its form in a wall.
        bool blocked = false;
        // The search ends at the first box that holds the point, so a point where two boxes
        // overlap gives one error line.
        for (size_t b = 0; b < read.buildings.size() && !blocked; ++b)
            if (Inside(read.buildings[b], point.position, kInsideMargin)) {
                Error(at, fmt::format("stands inside \"layout.buildings\" entry {}", b + 1));
                blocked = true;
            }
        if (!blocked) points.push_back(point);
    }
    // Dropped points count against the minimum: with 5 needed, a list of six that loses two has 4
    // left and fails.
    if (points.size() < minimum) {
        Error(where, fmt::format("{} has {} usable points, at least {} are needed; using the "
                                 "built-in layout",
                                 label, points.size(), minimum));
        return false;
    }
    list = std::move(points);
    return true;
}

// Each entry must pass its kind, then its place, then for a laser its size; the first failure
// drops the entry and the others go on. Places are checked against the play area only, not against
// buildings.
void LevelContentReader::Hazards(const json& layout, const std::string& where, glm::vec2 bounds,
                                 std::vector<LayoutHazard>& list) {
    auto it = layout.find("hazards");
    if (it == layout.end()) return;
    const std::string label = "\"layout.hazards\"";
    if (!it->is_array()) {
        Error(where, label + " must be a list; it is left out");
        return;
    }
    // A new kind needs a row here and a mention in the error text below, which lists the names by
    // hand.
    static const std::pair<const char*, LayoutHazard::Kind> kinds[] = {
        {"laser", LayoutHazard::Kind::Laser},
        {"tower", LayoutHazard::Kind::GunTower},
        {"blast", LayoutHazard::Kind::Blast}};
    std::vector<LayoutHazard> read;
    const size_t count = Readable(*it, where, label);
    for (size_t i = 0; i < count; ++i) {
        const std::string at = where + ": " + label + " entry " + std::to_string(i + 1);
        const json& entry = (*it)[i];
        LayoutHazard hazard;
        std::string kind;
        if (!entry.is_object() || !Text(entry, "kind", at, kind, true)) {
            // Text reports a bad "kind" itself, so only the case where it was never called is
            // logged here.
            if (!entry.is_object()) Error(at, "must be an object with \"kind\" and \"position\"");
            continue;
        }
        bool known = false;
        for (const auto& [name, value] : kinds)
            if (kind == name) known = true, hazard.kind = value;
        if (!known) {
            Error(at, "\"kind\" must be \"laser\", \"tower\" or \"blast\"");
            continue;
        }
        if (!Point(entry, at, hazard.place, bounds)) continue;
        // Only a laser takes its size from the file. For a tower or a blast a "size" field is
        // ignored and `hazard.size` keeps its default.
        if (hazard.kind == LayoutHazard::Kind::Laser) {
            float size[3];
            auto s = entry.find("size");
            if (s == entry.end() || !Numbers(*s, 3, 0.01, 50.0, size)) {
                Error(at, "\"size\" of a laser must be three numbers from 0.01 to 50");
                continue;
            }
            hazard.size = {size[0], size[1], size[2]};
        }
        read.push_back(hazard);
    }
    list = std::move(read);
}

// Works like Hazards, without a size: an entry is kept once its kind is in the table and Point
// accepts its place.
void LevelContentReader::Vehicles(const json& layout, const std::string& where, glm::vec2 bounds,
                                  std::vector<LayoutVehicle>& list) {
    auto it = layout.find("vehicles");
    if (it == layout.end()) return;
    const std::string label = "\"layout.vehicles\"";
    if (!it->is_array()) {
        Error(where, label + " must be a list; it is left out");
        return;
    }
    static const std::pair<const char*, LayoutVehicle::Kind> kinds[] = {
        {"parked", LayoutVehicle::Kind::Parked},
        {"armoured", LayoutVehicle::Kind::Armoured},
        {"enemyCar", LayoutVehicle::Kind::EnemyCar},
        {"parkedEnemy", LayoutVehicle::Kind::ParkedEnemy}};
    std::vector<LayoutVehicle> read;
    const size_t count = Readable(*it, where, label);
    for (size_t i = 0; i < count; ++i) {
        const std::string at = where + ": " + label + " entry " + std::to_string(i + 1);
        const json& entry = (*it)[i];
        LayoutVehicle vehicle;
        std::string kind;
        if (!entry.is_object()) {
            Error(at, "must be an object with \"kind\" and \"position\"");
            continue;
        }
        if (!Text(entry, "kind", at, kind, true)) continue;
        bool known = false;
        for (const auto& [name, value] : kinds)
            if (kind == name) known = true, vehicle.kind = value;
        if (!known) {
            Error(at, "\"kind\" must be \"parked\", \"armoured\", \"enemyCar\" or \"parkedEnemy\"");
            continue;
        }
        // Point logs its own reason, so a refused place needs no message here.
        if (Point(entry, at, vehicle.place, bounds)) read.push_back(vehicle);
    }
    list = std::move(read);
}

// A route is kept whole or not at all, unlike the other lists, where one bad item is simply
// skipped. Its waypoints form a closed loop, the last joined to the first, as Streets draws it.
void LevelContentReader::Traffic(const json& layout, const std::string& where, glm::vec2 bounds,
                                 std::vector<TrafficRoute>& list) {
    auto it = layout.find("traffic");
    if (it == layout.end()) return;
    const std::string label = "\"layout.traffic\"";
    if (!it->is_array()) {
        Error(where, label + " must be a list; it is left out");
        return;
    }
    std::vector<TrafficRoute> read;
    const size_t count = Readable(*it, where, label);
    for (size_t i = 0; i < count; ++i) {
        const std::string at = where + ": " + label + " entry " + std::to_string(i + 1);
        const json& entry = (*it)[i];
        if (!entry.is_object()) {
            Error(at, "must be an object with \"route\" and \"cars\"");
            continue;
        }
        TrafficRoute route;
        if (!Whole(entry, "cars", at, route.cars, 1, kMaxCarsOnARoute,
                   fmt::format("a whole number from 1 to {}", kMaxCarsOnARoute)))
            continue;
        auto r = entry.find("route");
        // Two waypoints are the least that give a stretch to drive, there and back.
        if (r == entry.end() || !r->is_array() || r->size() < 2) {
            Error(at, "\"route\" must be a list of at least two waypoints [x, y, z]");
            continue;
        }
        bool ok = true;
        const size_t waypoints = Readable(*r, at, "\"route\"");
        // Stops at the first bad waypoint and gives up the route. Skipping just that waypoint
        // would join its two neighbours by a straight line, which could run through a building.
        for (size_t w = 0; w < waypoints && ok; ++w) {
            float p[3];
            ok = Numbers((*r)[w], 3, -bounds.x, bounds.x, p) && std::fabs(p[2]) <= bounds.y;
            if (!ok)
                Error(at, fmt::format("\"route\" waypoint {} must be three numbers inside the play "
                                      "area (x within {:g}, z within {:g})",
                                      w + 1, bounds.x, bounds.y));
            else
                route.waypoints.emplace_back(p[0], p[1], p[2]);
        }
        if (ok) read.push_back(std::move(route));
    }
    list = std::move(read);
}

// Fills a fresh `read` and moves it over `layout` only at the end, so each early return keeps the
// built-in layout complete. The two are never mixed: an optional part missing from the file takes
// the default of LayoutData, not the built-in level's entries.
void LevelContentReader::Layout(const json& entry, const std::string& where, LayoutData& layout) {
    auto it = entry.find("layout");
    if (it == entry.end() || !it->is_object()) {
        Error(where, std::string("\"layout\" ") +
                         (it == entry.end() ? "is missing" : "must be an object") +
                         "; using the built-in layout");
        return;
    }
    const json& in = *it;
    // Serves only the warning about misspelt names. A field newly read below must be added here
    // too, or it is reported as ignored although it is used.
    static const std::set<std::string, std::less<>> known = {
        "district",     "bounds",       "enemyKinds", "buildings",   "water",
        "playerStarts", "groundSpawns", "airSpawns",  "checkpoints", "treePickups",
        "hazards",      "vehicles",     "traffic",    "danceArea"};
    for (const auto& [key, value] : in.items())
        if (!known.contains(key)) Warning(where, "unknown field \"layout." + key + "\" is ignored");

    // Everything else is checked against the play area, so a bad one leaves the whole
    // built-in layout, whose entries fit its own bounds; so does a list of points that
    // the level cannot do without.
    LayoutData read;
    if (auto b = in.find("bounds"); b != in.end()) {
        float bounds[2];
        if (!Numbers(*b, 2, LevelContent::kMinBounds, LevelContent::kMaxBounds, bounds)) {
            Error(where, fmt::format("\"layout.bounds\" must be two numbers (half the width and "
                                     "depth) from {:g} to {:g}; using the built-in layout",
                                     LevelContent::kMinBounds, LevelContent::kMaxBounds));
            return;
        }
        read.bounds = {bounds[0], bounds[1]};
    } else {
        Error(where, "\"layout.bounds\" is missing; using the built-in layout");
        return;
    }
    // Any text is accepted as a district; LookOf gives a name it does not know its last set of
    // colours.
    Text(in, "district", where, read.district, false);
    // 0 sets no limit of its own. Above 0 it caps the enemy counters when the level is arranged: 3
    // here with a counter of 5 gives 3.
    if (in.contains("enemyKinds"))
        Whole(in, "enemyKinds", where, read.enemyKinds, 0, 1000, "a whole number of at least 0");

    Boxes(in, "buildings", where, read.bounds, true, read.buildings);
    Boxes(in, "water", where, read.bounds, false, read.water);
    // Water is walled off like a building: nobody starts or spawns in it.
    LayoutData solid = read;
    solid.buildings.insert(solid.buildings.end(), read.water.begin(), read.water.end());
    bool usable =
        Points(in, "playerStarts", where, solid, read.playerStarts, LevelContent::kMinPlayerStarts);
    // &= rather than && makes all three lists run even after one has failed, so a single load
    // reports the errors of each. The minimum follows the value `out_` holds at this moment: 6
    // always active enemies need 8 points.
    usable &= Points(in, "groundSpawns", where, solid, read.groundSpawns,
                     static_cast<size_t>(out_.alwaysActiveEnemies) + 2);
    // Checked against `read`, not `solid`, so a flyer may start above water but not within a
    // building.
    usable &= Points(in, "airSpawns", where, read, read.airSpawns, LevelContent::kMinAirSpawns);
    if (!usable) return;
    // With a minimum of 0 these cannot fail the layout, so their results are not used.
    Points(in, "checkpoints", where, solid, read.checkpoints, 0);
    Points(in, "treePickups", where, solid, read.treePickups, 0);
    Hazards(in, where, read.bounds, read.hazards);
    Vehicles(in, where, read.bounds, read.vehicles);
    Traffic(in, where, read.bounds, read.traffic);
    // A bad dance area is logged and switched off, and the rest of the layout still counts.
    if (auto d = in.find("danceArea"); d != in.end())
        read.hasDanceArea =
            Box(*d, where + ": \"layout.danceArea\"", read.bounds, false, read.danceArea);
    layout = std::move(read);
}

}  // namespace rf
