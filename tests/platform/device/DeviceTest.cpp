/*
 * Checks the device services that games reach through static calls: opening addresses, toasts,
 * reachability, and the clock with its time text. Device keeps its records in static state that a
 * new TestWorld starts afresh, so each test opens a world first and reads only what it caused
 * itself. The time cases parse a text, compare the instant with Unix seconds, and send it through
 * ToIso and back.
 */
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "support/TestWorld.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

TEST(DeviceTest, AddressesAreRecordedAndOnlyWebAndStoreOnesArePassedOn) {
    TestWorld world;
    Device::OpenURL("https://example.org/privacy");
    Device::OpenURL("market://details?id=game");
    Device::OpenURL("file:///etc/passwd");
    // The refused address is recorded as well; only the log tells it from those passed on.
    EXPECT_EQ(Device::openedAddresses().size(), 3u);
    EXPECT_TRUE(world.Logged("not opening \"file:///etc/passwd\""));
    EXPECT_FALSE(world.Logged("not opening \"https"));
}

TEST(DeviceTest, ToastsAreLogLinesAndEachWorldStartsClean) {
    {
        TestWorld world;
        Device::ShowToast("Internet not Available. Please Connect to Internet", true);
        ASSERT_EQ(Device::toasts().size(), 1u);
        EXPECT_TRUE(Device::toasts()[0].isLong);
        EXPECT_TRUE(world.Logged("toast: Internet not Available"));
        Device::SetInternetReachability(NetworkReachability::NotReachable);
    }
    // The first world has ended here, so its toast and the reachability it set must both be gone.
    TestWorld fresh;
    EXPECT_TRUE(Device::toasts().empty());
    EXPECT_NE(Device::internetReachability(), NetworkReachability::NotReachable);
}

// For a refused text the seconds are 0 and never compared.
struct IsoCase {
    const char* text;
    bool valid;
    long long unixSeconds;
};

class IsoTest : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoTest, ParsesTheGamesTimeText) {
    const auto parsed = LocalDateTime::ParseIso(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().valid) << GetParam().text;
    if (!parsed) return;
    // The cast drops the fraction, so 21:00:00.5 at +01:00 is 20:00:00.5 UTC and still gives
    // 1797969600.
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(parsed->instant.time_since_epoch());
    EXPECT_EQ(secs.count(), GetParam().unixSeconds);
    // Compares the full instant, so a fraction of a second must survive the round trip too.
    EXPECT_EQ(LocalDateTime::ParseIso(parsed->ToIso())->instant, parsed->instant);
}

// The accepted texts all name 20:00 UTC: 15:30 at -04:30, for one, is 15:30 plus 4:30. A day that
// does not exist and a point with no digits after it are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsoTest,
    ::testing::Values(IsoCase{"2026-12-22T20:00:00.0000000+00:00", true, 1797969600},
                      IsoCase{"2026-12-22T21:00:00.5+01:00", true, 1797969600},
                      IsoCase{"2026-12-22T15:30:00-04:30", true, 1797969600},
                      IsoCase{"2026-12-22T20:00:00Z", true, 1797969600},
                      IsoCase{"2026-02-30T20:00:00Z", false, 0},
                      IsoCase{"yesterday", false, 0}, IsoCase{"", false, 0},
                      IsoCase{"2026-12-22T20:00:00.+00:00", false, 0}),
    [](const ::testing::TestParamInfo<IsoCase>& info) {
        // A date text makes a poor test name; whether it parses and its place do not.
        return CaseName(info.param.valid ? "Parses" : "Refused", info.index);
    });

TEST(DeviceClockTest, AFixedClockMovesOnlyWhenAdvanced) {
    TestWorld world;
    auto start = LocalDateTime::ParseIso("2026-12-22T20:00:00+02:00");
    DeviceClock::SetFixed(start);
    DeviceClock::Advance(std::chrono::hours(25));
    // 25 hours after 20:00 is 21:00 the next day, and the offset of the start text is kept.
    EXPECT_EQ(DeviceClock::Now().ToIso(), "2026-12-23T21:00:00.0000000+02:00");
}

}  // namespace
}  // namespace rf::test
