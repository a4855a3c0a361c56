/*
 * Checks where an ad request goes, using a service that only counts its calls, and that a
 * registration does not outlive its world.
 */
#include "ads/AdRequests.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace rf::test {
namespace {

class CountingAds : public AdService {
public:
    int interstitials = 0;
    int banners = 0;
    void CallNexad_Polyad_Interstitial() override { ++interstitials; }
    void CallNexadBanner() override { ++banners; }
};

// Requests reach the registered service; with none they only write a log line, and
// every request is counted either way.
TEST(AdRequestsTest, RequestsReachARegisteredServiceAndAreOnlyLoggedWithoutOne) {
    TestWorld world;
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_TRUE(world.Logged("ad request: interstitial"));

    CountingAds ads;
    AdRequests::Register(&ads);
    EXPECT_EQ(AdRequests::Registered(), &ads);
    AdRequests::CallNexad_Polyad_Interstitial();
    AdRequests::CallNexadBanner();
    AdRequests::Unregister(&ads);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(ads.banners, 1);
    // Has to be checked before the next request, which does write this line.
    EXPECT_FALSE(world.Logged("ad request: banner"));

    AdRequests::CallNexadBanner();
    EXPECT_TRUE(world.Logged("ad request: banner"));
    EXPECT_EQ(ads.banners, 1);
    // One interstitial came before Register and one after it, one banner before Unregister and one
    // after it: both totals are 2, while the service saw 1 of each.
    EXPECT_EQ(AdRequests::interstitialRequests(), 2);
    EXPECT_EQ(AdRequests::bannerRequests(), 2);
}

TEST(AdRequestsTest, EveryWorldStartsWithNoServiceRegistered) {
    CountingAds ads;
    {
        TestWorld world;
        AdRequests::Register(&ads);
    }
    // The service was never unregistered, so the null below shows that it did not carry over into
    // this world.
    TestWorld next;
    EXPECT_EQ(AdRequests::Registered(), nullptr);
    AdRequests::CallNexad_Polyad_Interstitial();
    EXPECT_EQ(ads.interstitials, 0);
}

}  // namespace
}  // namespace rf::test
