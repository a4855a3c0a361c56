#pragma once

#include "platform/ads/NexadSdk.h"

namespace rf {

// The per-record handlers of the first network's events: each ad unit record owns
// one, made with the record, that hears that record's SDK events and keeps its
// flags. The record's own shared pointer to its handler is what keeps the handler
// subscribed: a record that goes (its mediator destroyed) hears nothing more.
// Every toast is a short diagnostic one, shown only while useToastTestMode is set.

class BannerCallBacksHandler {
public:
    bool useToastTestMode = false;
    bool isBannerLoaded = false;
    bool isBannerOpened = false;  // the banner is on screen

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const nexad::AdFailure& failure);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
};

class InterstialCallBacksHandler {
public:
    bool useToastTestMode = false;
    bool isInterstitialLoaded = false;
    bool isInterstitialOpened = false;

    void HandleOnInterstitialLoaded();
    void HandleOnInterstitialFailedToLoad(const nexad::AdFailure& failure);
    void HandleOnInterstitialOpened();
    void HandleOnInterstitialClosed();
    void HandleOnInterstitialLeftApplication();
};

class RewardedCallBacksHandler {
public:
    bool useToastTestMode = false;
    bool isRewardedAdLoaded = false;
    bool isRewardedAdOpened = false;

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const nexad::AdFailure& failure);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
};

}  // namespace rf
