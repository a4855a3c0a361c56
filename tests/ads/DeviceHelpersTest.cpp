/*
 * Checks the helpers that read device facts, show toasts and ask for a rating, then the consent
 * scene. The OS and rating tests run from tables, with one row for each input and its expected
 * result. Toasts, log lines, opened addresses and saved keys are read back from the test world.
 * Two of the consent tests open the scene twice over one save to act out two launches.
 */
#include "ads/AdUtility.h"
#include "ads/RateUsHelper.h"
#include "ads/ToastHelper.h"
#include "platform/device/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SaveKeys.h"
#include "menus/MenuFixture.h"

namespace rf::test {
namespace {

// apiLevel is 0 where the description gives no readable number after the dash.
struct OsCase {
    const char* description;
    int apiLevel;
    bool validSdk;
};

class OsDescriptionTest : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsDescriptionTest, ApiLevelAndSdkCheckNeverFail) {
    EXPECT_EQ(AdUtility::ApiLevelOf(GetParam().description), GetParam().apiLevel);
    EXPECT_EQ(AdUtility::IsValidSDKOf(GetParam().description), GetParam().validSdk);
}

// Of these rows only API 27 fails the SDK check; an unreadable level counts as 0 and still passes.
// "x- 7 " gives 7, so blanks around the number do no harm.
INSTANTIATE_TEST_SUITE_P(
    Devices, OsDescriptionTest,
    ::testing::Values(OsCase{"Android OS 8.1.0 / API-27 (OPM1.171019)", 27, false},
                      OsCase{"Android OS 9 / API-28 (PPR1.180610)", 28, true},
                      OsCase{"Android OS 10 / API-29 (QKQ1.190825)", 29, true},
                      OsCase{"Android OS 8.1", 0, true},  // shorter than 16 characters
                      OsCase{"Linux 6.1.0-18-amd64", 0, true},  // "18-" is no number
                      OsCase{"Windows 11", 0, true},       // no dash
                      OsCase{"Android OS 12 / API-", 0, true},
                      OsCase{"x-abc", 0, true},
                      OsCase{"x- 7 ", 7, true}));

TEST(AdUtilityTest, ConnectivityFollowsTheDevice) {
    TestWorld world;
    AdUtility& utility = AdUtility::instance();
    EXPECT_EQ(&utility, &AdUtility::instance());
    EXPECT_TRUE(utility.IsInternetAvailable());
    // The same instance is asked again after each change, so it has to read the device anew
    // instead of keeping its first answer.
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(utility.IsInternetAvailable());
    Device::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(utility.IsInternetAvailable());
    EXPECT_GT(utility.GetRamSizeSystem(), 0.f);
    EXPECT_FALSE(utility.GetDeviceModel().empty());
}

TEST(ToastHelperTest, OffAPhoneAToastIsALogLine) {
    TestWorld world;
    ToastHelper::ShowToast("Internet not Available. Please Connect to Internet", true);
    ASSERT_EQ(world.toasts().size(), 1u);
    EXPECT_TRUE(world.toasts()[0].isLong);
    EXPECT_TRUE(world.Logged("Internet not Available. Please Connect to Internet"));
}

// lit is the number of gold stars expected; toStore tells whether the store page opens and the key
// is saved.
struct StarCase {
    int stars;
    int lit;
    bool toStore;
};

// GoogleTest builds a new fixture for each row, so one rating's saved key and opened address do
// not reach the next.
class RateUsTest : public ::testing::TestWithParam<StarCase> {
protected:
    TestWorld world;
};

// A prompt with five stars, as a rating prompt is laid out.
TEST_P(RateUsTest, StarsLightUpToThePressedOneAndOnlyFourOrFiveGoToTheStore) {
    RateUsHelper* prompt = nullptr;
    world.Load("Prompt", [&] {
        GameObject& object = GameObject::Create("RateUs");
        prompt = &object.AddComponent<RateUsHelper>();
        prompt->rateUsGoldStarts = "star_gold";
        prompt->infoText = &GameObject::Create("Info", &object.transform()).AddComponent<Text>();
        for (int i = 0; i < 5; ++i) {
            GameObject& star = GameObject::Create("Star" + std::to_string(i), &object.transform());
            // Starts grey, so that a gold star afterwards shows the work of RateUs.
            star.AddComponent<Image>().sprite = "star_grey";
            prompt->startButtons.push_back(&star.AddComponent<Button>());
        }
    });
    prompt->RateUs(GetParam().stars);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prompt->startButtons[i]->GetComponent<Image>()->sprite,
                  i < GetParam().lit ? "star_gold" : "star_grey")
            << "star " << i;
    // The thanks and the closing of the prompt come with every rating; the store page and the
    // saved key need at least four stars.
    EXPECT_EQ(prompt->infoText->text, "Thank You For Your Co-Operation");
    EXPECT_EQ(prompt->infoText->color, glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    EXPECT_EQ(world.store().GetInt(keys::kRateUs, 0), GetParam().toStore ? 1 : 0);
    ASSERT_EQ(world.openedAddresses().size(), GetParam().toStore ? 1u : 0u);
    if (GetParam().toStore) {
        EXPECT_EQ(world.openedAddresses()[0], "market://details?id=com.robotforms.game");
    }
}

// Ratings outside 0 to 5 must not run past the five buttons: 9 lights all five and goes to the
// store, -2 lights none and does not.
INSTANTIATE_TEST_SUITE_P(Stars, RateUsTest,
                         ::testing::Values(StarCase{5, 5, true}, StarCase{4, 4, true}, StarCase{3, 3, false},
                                           StarCase{0, 0, false}, StarCase{9, 5, true}, StarCase{-2, 0, false}));

// The consent scene as the game opens it.
class ConsentTest : public MenuFixture {};

TEST_F(ConsentTest, AFreshSaveWaitsForAnAnswer) {
    Open("Consent");
    // Five seconds without a press show that the dialog does not move on by itself.
    world.Run(5.f);
    EXPECT_EQ(SceneName(), "Consent");
    EXPECT_TRUE(Shown("ConsentDialog"));
    ASSERT_TRUE(Press("PrivacyPolicyButton"));
    ASSERT_TRUE(Press("TermsButton"));
    ASSERT_EQ(world.openedAddresses().size(), 2u);
    EXPECT_TRUE(world.openedAddresses()[0].starts_with("https://"));
}

TEST_F(ConsentTest, YesIsRememberedAndTheNextLaunchSkipsTheDialog) {
    Open("Consent");
    ASSERT_TRUE(Press("YesButton"));
    EXPECT_EQ(Int(keys::kIsFirstTime), 1);
    ASSERT_TRUE(ReachScene("MainMenu", 0.1f));
    Open("Consent");  // the next launch
    // No step is taken after Open, so opening the scene must already end in the menu.
    EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(ConsentTest, NoGoesOnButTheDialogShowsAgainNextLaunch) {
    Open("Consent");
    ASSERT_TRUE(Press("NoButton"));
    // "No" leaves the key absent, as on a fresh save, which is why the second launch asks again.
    EXPECT_FALSE(store().HasKey(keys::kIsFirstTime));
    ASSERT_TRUE(ReachScene("MainMenu", 0.1f));
    Open("Consent");
    world.Step(kFrame);
    EXPECT_EQ(SceneName(), "Consent");
    EXPECT_TRUE(Shown("ConsentDialog"));
}

}  // namespace
}  // namespace rf::test
