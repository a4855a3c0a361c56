#pragma once

#include "platform/ads/AdEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rf {
class GameObject;
}

// The first ad network's SDK, as far as the game calls it. This header is the whole
// boundary: on a phone its functions bind to the network's Java classes through JNI;
// on the desktop they talk to a simulated network (AdNetworks). Every event is raised
// on the game's main thread.
namespace rf::nexad {

// Banner position codes, passed to the network unchanged.
enum class AdPosition : int {
    Custom = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {}; }  // the network's standard banner
};

// An ad request with the default options: no targeting, no extras.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

struct AdFailure {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Starts the SDK; `onComplete` runs once the network has answered.
void Initialize(std::function<void()> onComplete);
bool IsInitializeRequested();

class BannerView {
public:
    // Made for (ad unit, size, position); nothing is requested until LoadAd. A view
    // shows itself when its load completes.
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    // Where the banners on the screen now are (the game draws them as a strip).
    static std::vector<AdPosition> Shown();
    ~BannerView();

    void LoadAd(const AdRequest& request);
    void Hide();
    void Destroy();

    const std::string& adUnitId() const;
    AdPosition position() const;
    bool IsVisible() const;
    bool IsDestroyed() const;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdFailure&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    struct Impl;

private:
    BannerView() = default;
    std::shared_ptr<Impl> impl_;
};

class InterstitialAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    ~InterstitialAd();

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    const std::string& adUnitId() const;

    AdEvent<> OnAdLoaded;
    AdEvent<const AdFailure&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    struct Impl;

private:
    InterstitialAd() = default;
    std::shared_ptr<Impl> impl_;
};

// The SDK's one rewarded-video object, shared by every caller. It holds one loaded
// video at a time, whichever ad unit it was requested for.
class RewardedVideo {
public:
    static RewardedVideo& Instance();
    ~RewardedVideo();

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const;
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<const AdFailure&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<const Reward&> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    struct Impl;
    RewardedVideo();

private:
    std::shared_ptr<Impl> impl_;
};

// A native ad as it arrived: its five parts, and the scene objects that show them,
// registered so that the network can attribute views and clicks.
class NativeAd {
public:
    std::string iconTexture;
    std::string adChoicesLogoTexture;
    std::string headline;
    std::string callToAction;
    std::string advertiser;

    const std::string& GetIconTexture() const { return iconTexture; }
    const std::string& GetAdChoicesLogoTexture() const { return adChoicesLogoTexture; }
    const std::string& GetHeadlineText() const { return headline; }
    const std::string& GetCallToActionText() const { return callToAction; }
    const std::string& GetAdvertiserText() const { return advertiser; }

    bool RegisterIconImageGameObject(GameObject* object);
    bool RegisterAdChoicesLogoGameObject(GameObject* object);
    bool RegisterHeadlineTextGameObject(GameObject* object);
    bool RegisterCallToActionGameObject(GameObject* object);
    bool RegisterAdvertiserTextGameObject(GameObject* object);
    // Names of the objects registered, in the order they were, for diagnostics.
    const std::vector<std::string>& registered() const { return registered_; }

private:
    bool Register(const char* part, GameObject* object);
    std::vector<std::string> registered_;
};

// Loads native ads of one ad unit ("unified" native ads, the one kind the game uses).
class AdLoader {
public:
    static std::shared_ptr<AdLoader> Create(std::string adUnitId);
    ~AdLoader();

    void LoadAd(const AdRequest& request);

    AdEvent<const std::shared_ptr<NativeAd>&> OnNativeAdLoaded;
    AdEvent<const AdFailure&> OnAdFailedToLoad;

    struct Impl;

private:
    AdLoader() = default;
    std::shared_ptr<Impl> impl_;
};

}  // namespace rf::nexad
