/*
 * Turns the SDK's banner, interstitial and rewarded-video events into flags on the handler that
 * received them. Where an event changes a flag, it does so before building its message, so a toast
 * that prints the flag shows the new value. The display routines of NexadAdsMultiple read the
 * loaded flags to choose a record, and lower them again once that record's ad is used. The
 * remaining events only report.
 */
#include "ads/AdCallBacksHandlers.h"

#include "ads/AdToast.h"

#include <string>

namespace rf {
namespace {
// AdsFlag gives a const char*, and two of those cannot be joined with +, so a std::string is
// needed for the messages to compile.
std::string B(bool b) { return AdsFlag(b); }
}  // namespace

// Raises the opened flag together with the loaded one; a failed load later leaves the opened flag
// as it is.
void BannerCallBacksHandler::HandleOnAdLoaded() {
    isBannerLoaded = true;
    isBannerOpened = true;
    AdsTestToast(useToastTestMode, "Banner Loaded as CallBack :" + B(isBannerLoaded));
}

void BannerCallBacksHandler::HandleOnAdFailedToLoad(const nexad::AdFailure& failure) {
    isBannerLoaded = false;
    AdsTestToast(useToastTestMode, B(isBannerLoaded) + " : Banner Failed with message: " + failure.message);
}

void BannerCallBacksHandler::HandleOnAdOpened() {
    AdsTestToast(useToastTestMode, "Banner opend :" + B(isBannerOpened));
}

void BannerCallBacksHandler::HandleOnAdClosed() {
    isBannerOpened = false;
    AdsTestToast(useToastTestMode, "Banner closed  :" + B(isBannerOpened));
}

void BannerCallBacksHandler::HandleOnAdLeavingApplication() {
    AdsTestToast(useToastTestMode, "Banner Application Leaving");
}

void InterstialCallBacksHandler::HandleOnInterstitialLoaded() {
    isInterstitialLoaded = true;
    AdsTestToast(useToastTestMode,
                 "HandleInterstitialLoaded event received as :" + B(isInterstitialLoaded));
}

// Starts no retry itself: the lowered flag makes InterstitialDisplay ask for a new pass when it
// next reaches this record.
void InterstialCallBacksHandler::HandleOnInterstitialFailedToLoad(const nexad::AdFailure& failure) {
    isInterstitialLoaded = false;
    AdsTestToast(useToastTestMode,
                 B(isInterstitialLoaded) +
                     ": HandleInterstitialFailedToLoad event received with message: " +
                     failure.message);
}

void InterstialCallBacksHandler::HandleOnInterstitialOpened() {
    isInterstitialOpened = true;
    AdsTestToast(useToastTestMode, "HandleInterstitialOpened event received");
}

// Leaves isInterstitialLoaded alone, since InterstitialDisplay lowers it right after Show.
void InterstialCallBacksHandler::HandleOnInterstitialClosed() {
    isInterstitialOpened = false;
    AdsTestToast(useToastTestMode, "HandleOnInterstitialClosed is called from call back ", true);
}

void InterstialCallBacksHandler::HandleOnInterstitialLeftApplication() {
    AdsTestToast(useToastTestMode, "HandleInterstitialLeftApplication event received");
}

void RewardedCallBacksHandler::HandleRewardBasedVideoLoaded() {
    isRewardedAdLoaded = true;
    AdsTestToast(useToastTestMode, B(isRewardedAdLoaded) + " :HandleRewardBasedVideoLoaded event received");
}

void RewardedCallBacksHandler::HandleRewardBasedVideoFailedToLoad(const nexad::AdFailure& failure) {
    isRewardedAdLoaded = false;
    AdsTestToast(useToastTestMode,
                 B(isRewardedAdLoaded) +
                     " :HandleRewardBasedVideoFailedToLoad event received with message: " +
                     failure.message);
}

void RewardedCallBacksHandler::HandleRewardBasedVideoOpened() {
    isRewardedAdOpened = true;
    AdsTestToast(useToastTestMode, "HandleRewardBasedVideoOpened event received");
}

void RewardedCallBacksHandler::HandleRewardBasedVideoStarted() {
    AdsTestToast(useToastTestMode, "HandleRewardBasedVideoStarted event received");
}

// Closing does not tell whether a reward was earned; that comes separately, through the onRewarded
// callback set in NexadAdsMultiple::Pass.
void RewardedCallBacksHandler::HandleRewardBasedVideoClosed() {
    isRewardedAdOpened = false;
    AdsTestToast(useToastTestMode, "HandleRewardBasedVideoClosed event received");
}

void RewardedCallBacksHandler::HandleRewardBasedVideoLeftApplication() {
    AdsTestToast(useToastTestMode, "HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace rf
