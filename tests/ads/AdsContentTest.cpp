/*
 * Checks how the ad settings are read, both from the shipped file and from JSON texts given to
 * Parse. A refused value leaves the built-in one in place and adds an entry to errors that is also
 * logged, so the tests compare with Defaults() and look in both places. Overlong lists are cut,
 * and identifiers come back exactly as written.
 */
#include "scenes/AdsContent.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rf::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(AdsContentTest, TheShippedFileReadsWithoutComplaint) {
    TestWorld world;
    const AdsContent content = AdsContent::Load();
    EXPECT_THAT(content.errors, IsEmpty());
    // These checks pin the shipped file, so a change to its unit counts, first banner price or
    // initialisation moments has to be made here too.
    EXPECT_THAT(content.banners.ids, SizeIs(3));
    EXPECT_THAT(content.interstitials.ids, SizeIs(3));
    EXPECT_THAT(content.rewarded.ids, SizeIs(3));
    EXPECT_EQ(content.banners.ids[0].price, AdsPriceType::High);
    EXPECT_FALSE(content.polyadGameId.empty());
    EXPECT_EQ(content.nexadInitOn, InitializeAdSOn::Start);
    EXPECT_EQ(content.polyadInitOn, InitializeAdSOn::Awake);
}

TEST(AdsContentTest, BadValuesAreLoggedAndTheBuiltInOnesKept) {
    struct Case {
        const char* text;
        const char* complaint;
    };
    // Each text holds exactly one mistake, since the loop expects a single error. The largest
    // number is 2^64 - 1, which would read as -1 if cut to an int.
    const Case cases[] = {
        {"[1, 2]", "is not one JSON object"},
        {"{\"mediator\": {\"nexadInitOn\": 7}}", "\"nexadInitOn\" must be 0"},
        // Beyond 32 bits: cut to an int these would read as 2 and 1.
        {"{\"mediator\": {\"nexadInitOn\": 4294967298}}", "\"nexadInitOn\" must be 0"},
        {"{\"mediator\": {\"polyadInitOn\": -4294967295}}", "\"polyadInitOn\" must be 0"},
        {"{\"mediator\": {\"nexadInitOn\": 18446744073709551615}}", "\"nexadInitOn\" must be 0"},
        {"{\"nexad\": {\"banners\": {\"initDelay\": -1}}}", "\"initDelay\" must be a number from 0"},
        {"{\"nexad\": {\"banners\": {\"ids\": [{\"id\": \"   \"}]}}}", "\"id\" must be a text that is not blank"},
        {"{\"nexad\": {\"banners\": {\"ids\": [{\"id\": \"b\", \"position\": 9}]}}}", "\"position\""},
        {"{\"nexad\": {\"rewarded\": {\"ids\": [{\"id\": \"r\", \"price\": \"Cheap\"}]}}}", "\"price\" must be"},
        {"{\"simulation\": {\"nexad\": {\"fillRate\": 2}}}", "\"fillRate\" must be a number from 0 to 1"},
        {"{\"polyad\": {\"gameId\": 5}}", "\"gameId\" must be a text"},
        {"{\"extra\": 1}", "unknown field \"extra\""},
    };
    const AdsContent defaults = AdsContent::Defaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets its own world: several share a complaint, and a line logged by an earlier
        // case could otherwise satisfy the check.
        TestWorld world;
        const AdsContent content = AdsContent::Parse(c.text, "ads.json");
        // Guards the read of errors[0]; a failure here ends the whole test, so the later cases do
        // not run.
        ASSERT_THAT(content.errors, SizeIs(1));
        EXPECT_THAT(content.errors[0], HasSubstr(c.complaint));
        EXPECT_TRUE(world.Logged(c.complaint));
        EXPECT_EQ(content.nexadInitOn, defaults.nexadInitOn);
        EXPECT_EQ(content.polyadInitOn, defaults.polyadInitOn);
        EXPECT_EQ(content.polyadGameId, defaults.polyadGameId);
        EXPECT_DOUBLE_EQ(content.nexadNetwork.fillRate, defaults.nexadNetwork.fillRate);
    }
}

TEST(AdsContentTest, AListFarLongerThanAWaterfallIsCutWithALine) {
    TestWorld world;
    std::string ids;
    for (int i = 0; i < 100000; ++i) ids += (i ? ",{\"id\":\"u" : "{\"id\":\"u") + std::to_string(i) + "\"}";
    std::string failing;
    for (int i = 0; i < 100000; ++i) failing += (i ? ",\"f" : "\"f") + std::to_string(i) + "\"";
    const AdsContent content = AdsContent::Parse(
        "{\"nexad\": {\"banners\": {\"ids\": [" + ids + "]}}, \"simulation\": {\"nexad\": "
        "{\"failingIds\": [" + failing + "]}}}",
        "ads.json");
    // One complaint for each list, not one for each dropped entry, with nexad before simulation.
    ASSERT_THAT(content.errors, SizeIs(2));
    EXPECT_THAT(content.errors[0], HasSubstr("ads.json: nexad.banners: \"ids\" holds 100000 units"));
    EXPECT_THAT(content.errors[1], HasSubstr("\"failingIds\" holds 100000 ids"));
    // The first 64 entries stay, u0 to u63, and the tail is dropped.
    ASSERT_THAT(content.banners.ids, SizeIs(64));
    EXPECT_EQ(content.banners.ids[63].id, "u63");
    EXPECT_THAT(content.nexadNetwork.failingIds, SizeIs(64));
}

TEST(AdsContentTest, IdentifiersKeepTheirBlanksUntilUseAndListsMayBeEmpty) {
    TestWorld world;
    // Blanks around an identifier are kept, while the all-blank one among the cases above is
    // refused. An empty list is valid and gives no error.
    const AdsContent content = AdsContent::Parse(
        R"({"nexad": {"interstitials": {"ids": [{"id": " i1 ", "price": "Medium"}]}, "banners": {"ids": []}}})",
        "ads.json");
    EXPECT_THAT(content.errors, IsEmpty());
    ASSERT_THAT(content.interstitials.ids, SizeIs(1));
    EXPECT_EQ(content.interstitials.ids[0].id, " i1 ");
    EXPECT_THAT(content.banners.ids, IsEmpty());
}

}  // namespace
}  // namespace rf::test
