/*
 * Checks how the level table is loaded, and what a scene gets when the file is damaged. The
 * shipped levels.json must load without errors and satisfy the content rules; the table of bad
 * cases then spoils one thing at a time in a parsed copy and passes the text to
 * LevelContent::Parse. Each case must report its error both in the errors list and in the log, and
 * still give a playable table. Expected fallback values come from kBuiltIn, which works because a
 * later test holds the built-in content to be the shipped file byte for byte.
 */
#include "scenes/LevelContent.h"

#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace rf::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Reads the file afresh on each call, so a caller can change its document without affecting
// another test. If the file cannot be opened the text stays empty and json::parse throws, which
// fails the calling test at once.
json ShippedJson() {
    std::ifstream in(std::string(ROBOTFORMS_CONTENT_DIR) + "/levels.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Joins the messages one per line, so that a single substring search covers them all and a failed
// assertion can print the whole list.
std::string AllErrors(const LevelContent& c) {
    std::string all;
    for (const auto& e : c.errors) all += e + "\n";
    return all;
}

TEST(LevelContentTest, ShippedTableIsCompleteAndRises) {
    TestWorld world;  // captures the log
    const LevelContent c = LevelContent::Load();
    // Stops here on any error, because a table patched with fallback values would no longer tell
    // whether the shipped file itself meets the rules below.
    ASSERT_THAT(c.errors, IsEmpty()) << AllErrors(c);
    ASSERT_EQ(c.levels.size(), static_cast<size_t>(LevelContent::kLevelCount));
    for (size_t i = 0; i < c.levels.size(); ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        const LevelEntry& level = c.levels[i];
        // Stand-in enemies pay 500 each, so a target is a whole number of kills.
        EXPECT_EQ(level.pointsToWin % 500, 0);
        EXPECT_TRUE(level.showtext);
        EXPECT_FALSE(level.message.empty());
        EXPECT_FALSE(level.freemode.empty());
        EXPECT_EQ(level.airPointsToWin % 500, 0);
        EXPECT_FALSE(level.airMessage.empty());
        // The first level has no predecessor to compare with. Targets must rise strictly from
        // level to level, while times may stay equal but not shrink.
        if (i > 0) {
            EXPECT_GT(level.pointsToWin, c.levels[i - 1].pointsToWin);
            EXPECT_GE(level.time, c.levels[i - 1].time);
            EXPECT_GT(level.airPointsToWin, c.levels[i - 1].airPointsToWin);
            EXPECT_GE(level.airTime, c.levels[i - 1].airTime);
            // No two levels in a row look alike.
            EXPECT_NE(level.layout.district, c.levels[i - 1].layout.district);
        }
        const LayoutData& layout = level.layout;
        EXPECT_FALSE(layout.district.empty());
        EXPECT_FALSE(layout.buildings.empty());
        EXPECT_FALSE(layout.traffic.empty());
        EXPECT_GE(layout.playerStarts.size(), 4u);
        // Two spare points beyond the enemies that are active at once. The loader enforces the
        // same margin: the case with 12 enemies below asks for 14 points.
        EXPECT_GE(layout.groundSpawns.size(), static_cast<size_t>(c.alwaysActiveEnemies) + 2);
        EXPECT_GE(layout.airSpawns.size(), 3u);
        EXPECT_FALSE(layout.checkpoints.empty());
        EXPECT_FALSE(layout.treePickups.empty());
    }
    EXPECT_EQ(c.levels[0].time, 180.f);
    EXPECT_EQ(c.levels[0].pointsToWin, 1000);
    EXPECT_EQ(c.FlyingEnemy.size(), 2u);
    // Each counter is a number of kinds taken from its set, so it may equal the set's size but not
    // pass it; enemyCounter has to fit two sets. The cast also catches a negative counter, which
    // turns into a huge unsigned value and fails.
    EXPECT_LE(static_cast<size_t>(c.enemyCounter), c.enemies.size());
    EXPECT_LE(static_cast<size_t>(c.enemyCounter), c.FreeModeEnemies.size());
    EXPECT_LE(static_cast<size_t>(c.advancedCounter1), c.Advancedmode_enemies_1.size());
    EXPECT_LE(static_cast<size_t>(c.advancedCounter2), c.Advancedmode_enemies_2.size());
    EXPECT_LE(static_cast<size_t>(c.advancedCounter3), c.Advancedmode_enemies_3.size());
    EXPECT_EQ(c.playerHealth, 100.f);
}

// One damaged file: spoil edits a valid document in place, error is a piece of the message that
// must appear, and check looks at what the loader put in place of the damage.
struct BadCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* error;  // the line names the file, the level and the field
    std::function<void(const LevelContent&)> check;
};

// Kept at namespace scope so the captureless check lambdas can read it. It is built during static
// initialization, before a test body has made its TestWorld, so Defaults() must work without one
// and must not rely on another source file's dynamically initialized globals.
const LevelContent kBuiltIn = LevelContent::Defaults();

class LevelContentBadFile : public ::testing::TestWithParam<BadCase> {};

// Runs once per BadCase. The general checks hold for whatever was spoiled, and the case's own
// check comes last, after the ASSERT on the level count has made its indexing into levels valid.
TEST_P(LevelContentBadFile, NamesTheFieldAndFallsBack) {
    TestWorld world;
    json doc = ShippedJson();
    GetParam().spoil(doc);
    // The spoiled text goes in directly, so the file on disk stays untouched; the second argument
    // supplies the name that the messages begin with.
    const LevelContent c = LevelContent::Parse(doc.dump(), "content/levels.json");
    EXPECT_THAT(AllErrors(c), HasSubstr(GetParam().error));
    EXPECT_TRUE(world.Logged(GetParam().error));
    // Whatever was wrong, the scene still gets a table it can play.
    ASSERT_EQ(c.levels.size(), static_cast<size_t>(LevelContent::kLevelCount));
    for (const LevelEntry& level : c.levels) {
        // These minimums must survive the dropping of bad entries: a layout left with too few
        // points has to be replaced, not handed on short.
        EXPECT_GE(level.layout.groundSpawns.size(), static_cast<size_t>(c.alwaysActiveEnemies) + 2);
        EXPECT_GE(level.layout.playerStarts.size(), 4u);
        EXPECT_GE(level.layout.airSpawns.size(), 3u);
        EXPECT_LE(level.layout.buildings.size(), LevelContent::kMaxListLength);
        for (const MapPoint& p : level.layout.groundSpawns) {
            // Guards against values that fit a JSON double but not a float: 1.0e300 would become
            // infinity once narrowed.
            EXPECT_TRUE(std::isfinite(p.yaw) && std::fabs(p.yaw) <= 360.f);
            EXPECT_LE(std::fabs(p.position.x), level.layout.bounds.x);
        }
    }
    EXPECT_EQ(c.FlyingEnemy.size(), 2u);
    GetParam().check(c);
}

// JSON indexes count from 0 but messages count from 1, so damage at levels[6] is reported as
// "level 7", and list entries and waypoints follow the same rule. The final lambda turns name into
// the test's name, so names must be unique and hold only letters, digits or underscores, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelContentBadFile,
    ::testing::Values(
        BadCase{"NegativeTime", [](json& d) { d["levels"][6]["time"] = -5; },
                "content/levels.json: level 7: \"time\" must be a positive number",
                [](const LevelContent& c) {
                    // Only the bad field is replaced by its built-in value; the rest of the level
                    // is kept as the file gives it.
                    EXPECT_EQ(c.levels[6].time, kBuiltIn.levels[6].time);
                    // The level's good fields stay.
                    EXPECT_EQ(c.levels[6].pointsToWin, kBuiltIn.levels[6].pointsToWin);
                }},
        BadCase{"NegativeAirTime", [](json& d) { d["levels"][4]["air"]["time"] = -1; },
                "content/levels.json: level 5: \"air\": \"time\" must be a positive number",
                [](const LevelContent& c) {
                    // An invalid air time falls back to the built-in air time, not to the level's
                    // ground time. The ground time stands in only when the figure is absent, as
                    // the test of air figures below shows.
                    EXPECT_EQ(c.levels[4].airTime, kBuiltIn.levels[4].airTime);
                    EXPECT_EQ(c.levels[4].airPointsToWin, kBuiltIn.levels[4].airPointsToWin);
                    EXPECT_EQ(c.levels[4].time, kBuiltIn.levels[4].time);
                }},
        BadCase{"AirNotAnObject", [](json& d) { d["levels"][2]["air"] = 5; },
                "content/levels.json: level 3: \"air\" must be an object",
                [](const LevelContent& c) {
                    EXPECT_EQ(c.levels[2].airPointsToWin, kBuiltIn.levels[2].airPointsToWin);
                    EXPECT_EQ(c.levels[2].airMessage, kBuiltIn.levels[2].airMessage);
                }},
        BadCase{"TextTarget", [](json& d) { d["levels"][2]["pointsToWin"] = "lots"; },
                "content/levels.json: level 3: \"pointsToWin\" must be a whole number",
                [](const LevelContent& c) {
                    EXPECT_EQ(c.levels[2].pointsToWin, kBuiltIn.levels[2].pointsToWin);
                }},
        BadCase{"FractionalTarget", [](json& d) { d["levels"][0]["pointsToWin"] = 999.5; },
                "level 1: \"pointsToWin\" must be a whole number",
                [](const LevelContent& c) { EXPECT_EQ(c.levels[0].pointsToWin, 1000); }},
        BadCase{"MissingMessage", [](json& d) { d["levels"][18].erase("message"); },
                "content/levels.json: level 19: \"message\" is missing",
                [](const LevelContent& c) { EXPECT_FALSE(c.levels[18].message.empty()); }},
        BadCase{"HiddenObjectiveEarly", [](json& d) { d["levels"][1]["showtext"] = false; },
                "level 2: \"showtext\" must be true",
                [](const LevelContent& c) { EXPECT_TRUE(c.levels[1].showtext); }},
        BadCase{"ShortTable", [](json& d) { d["levels"].erase(10); d["levels"].erase(10); },
                "\"levels\" has 17 levels, 19 are needed",
                [](const LevelContent& c) {
                    // The second erase(10) removes what slid into the gap, so the old indexes 10
                    // and 11 are gone and 17 levels remain. Old index 12 now sits at 10, and
                    // indexes 17 and 18 have to be filled from the built-in table at their own
                    // positions.
                    EXPECT_EQ(c.levels[17].pointsToWin, kBuiltIn.levels[17].pointsToWin);
                    // The file's 13th moved up.
                    EXPECT_EQ(c.levels[10].pointsToWin, kBuiltIn.levels[12].pointsToWin);
                }},
        BadCase{"NoTable", [](json& d) { d.erase("levels"); },
                "\"levels\" must be a list of 19 levels",
                [](const LevelContent& c) {
                    EXPECT_EQ(c.levels[5].time, kBuiltIn.levels[5].time);
                }},
        BadCase{"BrokenPoint",
                [](json& d) { d["levels"][3]["layout"]["playerStarts"][1]["position"] = {1, 2}; },
                "content/levels.json: level 4: \"layout.playerStarts\" entry 2: \"position\" "
                "must be a list of three numbers",
                [](const LevelContent& c) {
                    // Three good points are too few: the level keeps its built-in layout.
                    EXPECT_EQ(c.levels[3].layout.playerStarts.size(),
                              kBuiltIn.levels[3].layout.playerStarts.size());
                }},
        BadCase{"TooManyEnemiesForTheMap", [](json& d) { d["alwaysActiveEnemies"] = 12; },
                "\"alwaysActiveEnemies\" 12 needs at least 14 ground spawn points",
                [](const LevelContent& c) {
                    // The number returns to its built-in value; it is not lowered to the most that
                    // the map could hold.
                    EXPECT_EQ(c.alwaysActiveEnemies, kBuiltIn.alwaysActiveEnemies);
                }},
        BadCase{"CounterPastItsSet", [](json& d) { d["advancedCounter2"] = 5; },
                "\"advancedCounter2\" is 5 but its set has only 3 kinds",
                [](const LevelContent& c) { EXPECT_EQ(c.advancedCounter2, 3); }},
        BadCase{"OneFlyingKind", [](json& d) { d["flyingEnemies"].erase(1); },
                "\"flyingEnemies\" has 1 usable kinds, at least 2",
                [](const LevelContent& c) { EXPECT_EQ(c.FlyingEnemy.size(), 2u); }},
        BadCase{"SpawnPointBeyondTheEdge",
                [](json& d) { d["levels"][0]["layout"]["groundSpawns"][0]["position"] = {1.0e6, 0, 0}; },
                "content/levels.json: level 1: \"layout.groundSpawns\" entry 1: \"position\" must "
                "be three finite numbers inside the play area",
                [](const LevelContent& c) {
                    // A bad spawn point costs only itself: the list is one shorter than the
                    // built-in one, as long as enough points remain.
                    EXPECT_EQ(c.levels[0].layout.groundSpawns.size(),
                              kBuiltIn.levels[0].layout.groundSpawns.size() - 1);
                }},
        BadCase{"StartPointAtInfinity",
                [](json& d) { d["levels"][2]["layout"]["playerStarts"][0]["position"] = {0, 0, 1.0e300}; },
                "level 3: \"layout.playerStarts\" entry 1: \"position\" must be three finite numbers",
                [](const LevelContent& c) {
                    // 1.0e300 is finite as a double, so a check made before narrowing to float
                    // would let it through. The test reads the loaded floats, and so holds whether
                    // the start was dropped or the layout replaced.
                    for (const MapPoint& p : c.levels[2].layout.playerStarts)
                        EXPECT_TRUE(std::isfinite(p.position.z));
                }},
        BadCase{"YawOfOneE300",
                [](json& d) { d["levels"][1]["layout"]["groundSpawns"][2]["yaw"] = 1.0e300; },
                "content/levels.json: level 2: \"layout.groundSpawns\" entry 3: \"yaw\" must be a "
                "number of degrees from -360 to 360",
                [](const LevelContent& c) {
                    // Here a bad yaw discards the whole point; it is neither wrapped into range
                    // nor set to 0.
                    EXPECT_EQ(c.levels[1].layout.groundSpawns.size(),
                              kBuiltIn.levels[1].layout.groundSpawns.size() - 1);
                }},
        BadCase{"YawOfSeveralTurns",
                [](json& d) { d["levels"][1]["layout"]["airSpawns"][0]["yaw"] = 7200; },
                "level 2: \"layout.airSpawns\" entry 1: \"yaw\" must be a number of degrees",
                [](const LevelContent&) {}},
        BadCase{"AHundredThousandSpawnPoints",
                [](json& d) {
                    json& list = d["levels"][4]["layout"]["groundSpawns"];
                    // A copy, not a reference: push_back reallocates the list as it grows, and a
                    // reference to its first element would then dangle.
                    const json first = list[0];
                    for (int i = 0; i < 100000; ++i) list.push_back(first);
                },
                "content/levels.json: level 5: \"layout.groundSpawns\" has 100009 entries, at "
                "most 256 are read; the rest are ignored",
                [](const LevelContent& c) {
                    // An overlong list is cut and not rejected. The shipped 9 points plus 100000
                    // copies make the 100009 in the message, and the first 256 stay even though
                    // most of them are duplicates.
                    EXPECT_EQ(c.levels[4].layout.groundSpawns.size(), LevelContent::kMaxListLength);
                }},
        BadCase{"TooManyEnemyKinds",
                [](json& d) {
                    json& list = d["enemySets"]["enemies"];
                    // The shipped set has 3 kinds, so 300 more give the 303 in the message.
                    // Repeated kinds still count as entries and are not merged.
                    for (int i = 0; i < 300; ++i) list.push_back(list[0]);
                },
                "\"enemySets.enemies\" has 303 entries, at most 256 are read",
                [](const LevelContent& c) { EXPECT_EQ(c.enemies.size(), 256u); }},
        BadCase{"StartInsideABuilding",
                [](json& d) {
                    json& layout = d["levels"][0]["layout"];
                    const json& at = layout["playerStarts"][0]["position"];
                    // A building's "at" holds only x and z, so elements 0 and 2 of the start
                    // position are used and the height is left out. The reference stays valid
                    // because the push changes "buildings", not "playerStarts".
                    layout["buildings"].push_back(
                        {{"at", {at[0], at[2]}}, {"size", {4, 10, 4}}});
                },
                "level 1: \"layout.playerStarts\" entry 1: stands inside \"layout.buildings\" entry",
                [](const LevelContent& c) {
                    // The count equals the built-in one and is not one less: losing this start
                    // leaves too few, so the built-in layout takes over, as in the BrokenPoint
                    // case.
                    EXPECT_EQ(c.levels[0].layout.playerStarts.size(),
                              kBuiltIn.levels[0].layout.playerStarts.size());
                }},
        BadCase{"BoundsTooSmall", [](json& d) { d["levels"][7]["layout"]["bounds"] = {5, 60}; },
                "level 8: \"layout.bounds\" must be two numbers (half the width and depth) from 30 "
                "to 150; using the built-in layout",
                [](const LevelContent& c) {
                    // Bounds have no partial repair: 5 is under the minimum of 30, and the message
                    // says that the whole built-in layout is used, although the 60 beside it is
                    // within range.
                    EXPECT_EQ(c.levels[7].layout.bounds, kBuiltIn.levels[7].layout.bounds);
                }},
        BadCase{"NoLayout", [](json& d) { d["levels"][8].erase("layout"); },
                "level 9: \"layout\" is missing; using the built-in layout",
                [](const LevelContent& c) {
                    EXPECT_EQ(c.levels[8].layout.buildings.size(),
                              kBuiltIn.levels[8].layout.buildings.size());
                }},
        BadCase{"BuildingOfNoHeight",
                [](json& d) { d["levels"][5]["layout"]["buildings"][0]["size"] = {10, 0, 10}; },
                "level 6: \"layout.buildings\" entry 1: \"size\" must be width, height and depth",
                [](const LevelContent& c) {
                    // A height of 0 makes the building unusable, and only that entry is dropped.
                    EXPECT_EQ(c.levels[5].layout.buildings.size(),
                              kBuiltIn.levels[5].layout.buildings.size() - 1);
                }},
        BadCase{"UnknownHazard",
                [](json& d) { d["levels"][2]["layout"]["hazards"][0]["kind"] = "volcano"; },
                "level 3: \"layout.hazards\" entry 1: \"kind\" must be \"laser\", \"tower\" or "
                "\"blast\"",
                [](const LevelContent& c) {
                    // The unknown kind is not mapped to some default hazard; its entry is left out
                    // and the others stay.
                    EXPECT_EQ(c.levels[2].layout.hazards.size(),
                              kBuiltIn.levels[2].layout.hazards.size() - 1);
                }},
        BadCase{"TrafficRouteOfOnePoint",
                [](json& d) { d["levels"][0]["layout"]["traffic"][0]["route"] = {{0, 0, 0}}; },
                "level 1: \"layout.traffic\" entry 1: \"route\" must be a list of at least two",
                [](const LevelContent& c) { EXPECT_TRUE(c.levels[0].layout.traffic.empty()); }},
        BadCase{"TrafficWaypointBeyondTheEdge",
                [](json& d) { d["levels"][3]["layout"]["traffic"][0]["route"][1] = {500, 0, 0}; },
                "level 4: \"layout.traffic\" entry 1: \"route\" waypoint 2 must be three numbers "
                "inside the play area",
                [](const LevelContent& c) {
                    // One waypoint outside the play area drops the entire route, not just the
                    // waypoint, so cars never follow a path with a piece missing.
                    EXPECT_EQ(c.levels[3].layout.traffic.size(),
                              kBuiltIn.levels[3].layout.traffic.size() - 1);
                }},
        BadCase{"TooManyCarsOnARoute",
                [](json& d) { d["levels"][0]["layout"]["traffic"][0]["cars"] = 40; },
                "level 1: \"layout.traffic\" entry 1: \"cars\" must be a whole number from 1 to 8",
                [](const LevelContent&) {}},
        BadCase{"NotAnObject", [](json& d) { d = json::array({1, 2}); },
                "content/levels.json: must hold one JSON object",
                [](const LevelContent& c) {
                    // With no object at the root there is nothing to save, so even the first level
                    // comes from the built-in table.
                    EXPECT_EQ(c.levels[0].pointsToWin, kBuiltIn.levels[0].pointsToWin);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Ties the embedded copy to the file on disk. The cases above depend on it: they spoil the shipped
// file but compare the result with kBuiltIn, so a stale copy would make their expected counts
// wrong.
TEST(LevelContentTest, TheBuiltInLevelsAreTheShippedFileItself) {
    // Binary mode prevents newline translation, which on some platforms would make equal files
    // compare as different.
    std::ifstream in(std::string(ROBOTFORMS_CONTENT_DIR) + "/levels.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(EmbeddedLevelsJson(), text.str()) << "the build embeds the file as it stands";
    TestWorld world;
    const LevelContent shipped = LevelContent::Parse(text.str(), "content/levels.json");
    ASSERT_THAT(shipped.errors, IsEmpty()) << AllErrors(shipped);
    // Must hold before the loops, which use one index for both tables.
    ASSERT_EQ(kBuiltIn.levels.size(), shipped.levels.size());
    for (size_t i = 0; i < shipped.levels.size(); ++i) {
        EXPECT_EQ(kBuiltIn.levels[i].time, shipped.levels[i].time) << i;
        EXPECT_EQ(kBuiltIn.levels[i].pointsToWin, shipped.levels[i].pointsToWin) << i;
        EXPECT_EQ(kBuiltIn.levels[i].message, shipped.levels[i].message) << i;
    }
    for (size_t i = 0; i < shipped.levels.size(); ++i)
        EXPECT_EQ(kBuiltIn.levels[i].layout.groundSpawns.size(),
                  shipped.levels[i].layout.groundSpawns.size())
            << i;
    EXPECT_EQ(kBuiltIn.enemies.size(), shipped.enemies.size());
    EXPECT_EQ(kBuiltIn.freemode, shipped.freemode);
}

// Air mode plays a level's own figures where the file gives it none, and its own
// where it does, with the level's message when it names none.
TEST(LevelContentTest, AirFiguresAreTheLevelsOwnUnlessGiven) {
    TestWorld world;
    json doc = ShippedJson();
    doc["levels"][3].erase("air");
    // Leaves "message" out on purpose, so the two figures given here must be used while the
    // message still comes from the level.
    doc["levels"][7]["air"] = {{"time", 333}, {"pointsToWin", 4000}};
    const LevelContent c = LevelContent::Parse(doc.dump(), "content/levels.json");
    // Leaving out "air", or the message inside it, is allowed and gives no error, unlike a level's
    // own "message", whose absence is reported.
    EXPECT_THAT(c.errors, IsEmpty()) << AllErrors(c);
    EXPECT_EQ(c.levels[3].airTime, c.levels[3].time);
    EXPECT_EQ(c.levels[3].airPointsToWin, c.levels[3].pointsToWin);
    EXPECT_EQ(c.levels[3].airMessage, c.levels[3].message);
    EXPECT_EQ(c.levels[7].airTime, 333.f);
    EXPECT_EQ(c.levels[7].airPointsToWin, 4000);
    EXPECT_EQ(c.levels[7].airMessage, c.levels[7].message);
}

TEST(LevelContentTest, AFileOverItsSizeLimitIsNotParsed) {
    TestWorld world;
    // One byte over the limit of 4194304, the smallest size that must be refused. Blank text is
    // not valid JSON either, so seeing the size message shows that the length is checked before
    // parsing.
    const std::string huge(LevelContent::kMaxFileBytes + 1, ' ');
    const LevelContent c = LevelContent::Parse(huge, "content/levels.json");
    EXPECT_TRUE(world.Logged("content/levels.json: is 4194305 bytes, more than the 4194304"));
    EXPECT_EQ(c.levels.size(), static_cast<size_t>(LevelContent::kLevelCount));
}

// The text breaks off inside an open list. Parse must turn the syntax error into a log line and
// built-in content, and not let an exception reach the caller.
TEST(LevelContentTest, TextThatIsNotJsonGivesTheBuiltInContent) {
    TestWorld world;
    const LevelContent c = LevelContent::Parse("{ \"levels\": [ ", "content/levels.json");
    EXPECT_TRUE(world.Logged("content/levels.json: not readable as JSON"));
    EXPECT_EQ(c.levels.size(), static_cast<size_t>(LevelContent::kLevelCount));
    EXPECT_EQ(c.alwaysActiveEnemies, kBuiltIn.alwaysActiveEnemies);
}

TEST(LevelContentTest, MissingFolderOfAnInstalledGameIsNamed) {
    TestWorld world;
    ::setenv("ROBOTFORMS_CONTENT", "no-such-content-folder", 1);
    // Load() must read the variable on this call, not keep a folder found earlier. It is cleared
    // right after, before any check runs, so that later tests in the same process find the normal
    // folder again.
    const LevelContent c = LevelContent::Load();
    ::unsetenv("ROBOTFORMS_CONTENT");
    EXPECT_TRUE(world.Logged("no-such-content-folder/levels.json: cannot be read"));
    EXPECT_EQ(c.levels.size(), static_cast<size_t>(LevelContent::kLevelCount));
}

}  // namespace
}  // namespace rf::test
