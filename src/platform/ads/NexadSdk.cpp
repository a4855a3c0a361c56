/*
 * Gives the game banner, interstitial, rewarded and native ad objects whose requests leave as
 * AdCall messages and whose results come back as AdAnswer messages. Creating an object registers
 * its Impl as a target and keeps the id; Send puts that id into the object's calls, so an answer
 * finds its way back to the same Impl. Where an answer changes a flag, the Impl sets it before
 * raising the event, so a handler that asks IsLoaded or IsVisible sees the new state.
 * Initialisation, the shared rewarded video and the list of banners live in one NexadState taken
 * from the current engine.
 */
#include "platform/ads/NexadSdk.h"

#include "platform/ads/AdNetworks.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace rf::nexad {

// Answers reach the SDK object through a target that holds the object weakly, so an
// object dropped by the game while its load was out hears nothing.
template <typename Owner>
struct Target : AdTarget {
    // Weak because the owner holds this target through impl_: a shared pointer back would form a
    // cycle and neither object would be freed. It must be set before the first call goes out,
    // since Receive drops every answer while it is empty.
    std::weak_ptr<Owner> self;
    int id = 0;
    std::string unit;
    virtual void Deliver(Owner& owner, const AdAnswer& answer) = 0;
    void Receive(const AdAnswer& answer) override {
        // The locked pointer lives until Deliver returns, so a handler that drops the game's last
        // reference to the owner does not destroy it in the middle of its own event.
        if (auto owner = self.lock()) Deliver(*owner, answer);
    }
};

namespace {

// What code means depends on op: CreateBanner puts the banner position there, so Bottom goes out
// as 1, while the other calls made here leave it at 0.
void Send(AdOp op, AdFormat format, int target, const std::string& unit, int code = 0) {
    AdCall call;
    call.op = op;
    call.format = format;
    call.target = target;
    call.unit = unit;
    call.code = code;
    AdNetworks::Current().Send(AdNetwork::Nexad, call);
}

// One target serves all Initialize calls, and an InitComplete runs every callback waiting at that
// moment. With two calls made before any answer, the first answer runs both callbacks and the
// second finds an empty list.
struct InitTarget : AdTarget {
    std::vector<std::function<void()>> waiting;
    void Receive(const AdAnswer& answer) override {
        if (answer.kind != AdAnswerKind::InitComplete) return;
        // The list is moved out first because a callback may call Initialize again, and its
        // push_back would invalidate a loop over waiting itself. The clear gives the moved-from
        // vector a known empty state. A callback added during the loop waits for the next answer.
        auto calls = std::move(waiting);
        waiting.clear();
        // An empty std::function is allowed as onComplete and is skipped, since calling one
        // throws.
        for (auto& call : calls)
            if (call) call();
    }
};

// An engine service rather than a set of static variables, so the state belongs to whichever
// engine is current when State is called.
struct NexadState : EngineModule {
    std::shared_ptr<InitTarget> init;
    int initId = 0;
    bool requested = false;
    std::unique_ptr<RewardedVideo> rewarded;
    std::vector<std::weak_ptr<BannerView>> banners;  // every view made, for Shown()
};

NexadState& State() { return Engine::Current().Service<NexadState>(); }

}  // namespace

// The target is registered once, but every call sends its own request, even after the network has
// answered before: a queued callback is run only by an answer that arrives after it was queued.
void Initialize(std::function<void()> onComplete) {
    NexadState& state = State();
    if (!state.init) {
        state.init = std::make_shared<InitTarget>();
        state.initId = AdNetworks::Current().Register(AdNetwork::Nexad, state.init);
    }
    // Queued before Send, so the callback is in the list however soon the answer comes.
    state.init->waiting.push_back(std::move(onComplete));
    state.requested = true;
    Send(AdOp::Initialize, AdFormat::Sdk, state.initId, {});
}

// Tells that Initialize was called, not that the network has answered; only the callback tells
// that.
bool IsInitializeRequested() { return State().requested; }

// ---------------------------------------------------------------- banner view

struct BannerView::Impl : Target<BannerView> {
    AdPosition position = AdPosition::Bottom;
    bool visible = false;
    bool destroyed = false;
    bool loading = false;

    void Deliver(BannerView& view, const AdAnswer& answer) override {
        // A load can still be unanswered when Destroy is called. Without this check its Loaded
        // answer would set visible again, and Shown would list a destroyed banner.
        if (destroyed) return;
        switch (answer.kind) {
            case AdAnswerKind::Loaded:
                loading = false;
                visible = true;  // a banner shows itself when it has loaded
                view.OnAdLoaded.Invoke();
                break;
            // visible is left as it was: a banner already on screen from an earlier load stays
            // listed when a reload fails.
            case AdAnswerKind::FailedToLoad:
                loading = false;
                view.OnAdFailedToLoad.Invoke(AdFailure{answer.message});
                break;
            case AdAnswerKind::Opening: view.OnAdOpening.Invoke(); break;
            case AdAnswerKind::Closed:
                visible = false;
                view.OnAdClosed.Invoke();
                break;
            case AdAnswerKind::LeftApplication: view.OnAdLeavingApplication.Invoke(); break;
            default: break;
        }
    }
};

// The constructor is private, so std::make_shared cannot reach it and the view is made with new.
// Register needs the Impl and returns the id that CreateBanner sends, so the order of these steps
// is fixed.
std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize, AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView());
    view->impl_ = std::make_shared<Impl>();
    view->impl_->self = view;
    view->impl_->unit = std::move(adUnitId);
    view->impl_->position = position;
    view->impl_->id = AdNetworks::Current().Register(AdNetwork::Nexad, view->impl_);
    Send(AdOp::CreateBanner, AdFormat::Banner, view->impl_->id, view->impl_->unit,
         static_cast<int>(position));
    auto& banners = State().banners;
    // Dropped views are pruned whenever a new one is made, which keeps the list from growing with
    // every banner the game has ever created.
    std::erase_if(banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    banners.push_back(view);
    return view;
}

// Goes through the views in the order they were created. Two visible banners at the same position
// give two entries, and views already dropped by the game are passed over.
std::vector<AdPosition> BannerView::Shown() {
    std::vector<AdPosition> shown;
    for (const auto& weak : State().banners)
        if (auto view = weak.lock(); view && view->IsVisible()) shown.push_back(view->position());
    return shown;
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) {
    if (impl_->destroyed) return;
    impl_->loading = true;
    Send(AdOp::Load, AdFormat::Banner, impl_->id, impl_->unit);
}

// The flag changes at once instead of waiting for an answer, so Shown omits the banner straight
// away. A Loaded answer that arrives later makes it visible again.
void BannerView::Hide() {
    if (impl_->destroyed) return;
    impl_->visible = false;
    Send(AdOp::Hide, AdFormat::Banner, impl_->id, impl_->unit);
}

// Destruction is final: nothing resets the flag, so later LoadAd, Hide and Destroy calls return
// early and late answers are dropped. The unit and position can still be read.
void BannerView::Destroy() {
    if (impl_->destroyed) return;
    impl_->destroyed = true;
    impl_->visible = false;
    Send(AdOp::Destroy, AdFormat::Banner, impl_->id, impl_->unit);
}

const std::string& BannerView::adUnitId() const { return impl_->unit; }
AdPosition BannerView::position() const { return impl_->position; }
bool BannerView::IsVisible() const { return impl_->visible; }
bool BannerView::IsDestroyed() const { return impl_->destroyed; }

// ---------------------------------------------------------------- interstitial

struct InterstitialAd::Impl : Target<InterstitialAd> {
    bool loaded = false;

    void Deliver(InterstitialAd& ad, const AdAnswer& answer) override {
        switch (answer.kind) {
            case AdAnswerKind::Loaded:
                loaded = true;
                ad.OnAdLoaded.Invoke();
                break;
            case AdAnswerKind::FailedToLoad:
                loaded = false;
                ad.OnAdFailedToLoad.Invoke(AdFailure{answer.message});
                break;
            case AdAnswerKind::Opening: ad.OnAdOpening.Invoke(); break;
            // loaded is not touched here because Show has already cleared it. If the next ad was
            // loaded while this one was on screen, clearing it again would lose that ad.
            case AdAnswerKind::Closed: ad.OnAdClosed.Invoke(); break;
            case AdAnswerKind::LeftApplication: ad.OnAdLeavingApplication.Invoke(); break;
            default: break;
        }
    }
};

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd());
    ad->impl_ = std::make_shared<Impl>();
    ad->impl_->self = ad;
    ad->impl_->unit = std::move(adUnitId);
    ad->impl_->id = AdNetworks::Current().Register(AdNetwork::Nexad, ad->impl_);
    return ad;
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest&) {
    Send(AdOp::Load, AdFormat::Interstitial, impl_->id, impl_->unit);
}

bool InterstitialAd::IsLoaded() const { return impl_->loaded; }

// Without a loaded ad no call is sent, so no event follows either. Because loaded is cleared
// before Send, a second Show with no new Loaded answer in between ends at the log line.
void InterstitialAd::Show() {
    if (!impl_->loaded) {
        Log::Info("nexad: interstitial {} is not loaded; nothing shown", impl_->unit);
        return;
    }
    impl_->loaded = false;  // an interstitial is shown once
    Send(AdOp::Show, AdFormat::Interstitial, impl_->id, impl_->unit);
}

const std::string& InterstitialAd::adUnitId() const { return impl_->unit; }

// ---------------------------------------------------------------- rewarded video

struct RewardedVideo::Impl : AdTarget {
    RewardedVideo* owner = nullptr;  // the engine's one object; it owns this
    int id = 0;
    bool loaded = false;
    std::string unit;

    void Receive(const AdAnswer& answer) override {
        RewardedVideo& video = *owner;
        switch (answer.kind) {
            case AdAnswerKind::Loaded:
                loaded = true;
                video.OnAdLoaded.Invoke();
                break;
            case AdAnswerKind::FailedToLoad:
                loaded = false;
                video.OnAdFailedToLoad.Invoke(AdFailure{answer.message});
                break;
            case AdAnswerKind::Opening: video.OnAdOpening.Invoke(); break;
            case AdAnswerKind::Started: video.OnAdStarted.Invoke(); break;
            // The reward travels in the answer's general fields, message as its type and code as
            // its amount: "coins" with code 1 becomes Reward{"coins", 1.0}.
            case AdAnswerKind::Rewarded:
                video.OnAdRewarded.Invoke(Reward{answer.message, static_cast<double>(answer.code)});
                break;
            case AdAnswerKind::Closed: video.OnAdClosed.Invoke(); break;
            case AdAnswerKind::LeftApplication: video.OnAdLeavingApplication.Invoke(); break;
            default: break;
        }
    }
};

// owner is set before Register because Receive dereferences it without a check.
RewardedVideo::RewardedVideo() : impl_(std::make_shared<Impl>()) {
    impl_->owner = this;
    impl_->id = AdNetworks::Current().Register(AdNetwork::Nexad, impl_);
}

RewardedVideo::~RewardedVideo() = default;

// Made on first use, so a run that never asks for a rewarded video registers no target for one.
RewardedVideo& RewardedVideo::Instance() {
    NexadState& state = State();
    if (!state.rewarded) state.rewarded = std::make_unique<RewardedVideo>();
    return *state.rewarded;
}

// The unit is remembered because Show takes no argument: it sends the unit of the latest LoadAd.
void RewardedVideo::LoadAd(const AdRequest&, const std::string& adUnitId) {
    impl_->unit = adUnitId;
    Send(AdOp::Load, AdFormat::Rewarded, impl_->id, adUnitId);
}

bool RewardedVideo::IsLoaded() const { return impl_->loaded; }

void RewardedVideo::Show() {
    if (!impl_->loaded) {
        Log::Info("nexad: no rewarded video is loaded; nothing shown");
        return;
    }
    impl_->loaded = false;
    Send(AdOp::Show, AdFormat::Rewarded, impl_->id, impl_->unit);
}

// ---------------------------------------------------------------- native ads

bool NativeAd::Register(const char* part, GameObject* object) {
    // A null object adds nothing and gives false. Otherwise part and name are joined, so an icon
    // object named Logo is stored as "icon:Logo"; registering it twice stores it twice.
    if (!object) return false;
    registered_.push_back(std::string(part) + ":" + object->name);
    return true;
}

bool NativeAd::RegisterIconImageGameObject(GameObject* o) { return Register("icon", o); }
bool NativeAd::RegisterAdChoicesLogoGameObject(GameObject* o) { return Register("adchoices", o); }
bool NativeAd::RegisterHeadlineTextGameObject(GameObject* o) { return Register("headline", o); }
bool NativeAd::RegisterCallToActionGameObject(GameObject* o) { return Register("calltoaction", o); }
bool NativeAd::RegisterAdvertiserTextGameObject(GameObject* o) { return Register("advertiser", o); }

struct AdLoader::Impl : Target<AdLoader> {
    // Counts the ads of this loader alone and numbers their icons: its first ad gets
    // native-icon-1, its second native-icon-2, and another loader starts from 1 again.
    int received = 0;

    void Deliver(AdLoader& loader, const AdAnswer& answer) override {
        if (answer.kind == AdAnswerKind::FailedToLoad) {
            loader.OnAdFailedToLoad.Invoke(AdFailure{answer.message});
            return;
        }
        if (answer.kind != AdAnswerKind::Loaded) return;
        // Every Loaded answer makes a separate ad. This function holds it only until the event
        // returns, so a handler that needs it longer must copy the shared_ptr.
        auto ad = std::make_shared<NativeAd>();
        ++received;
        ad->iconTexture = "native-icon-" + std::to_string(received);
        ad->adChoicesLogoTexture = "native-adchoices";
        ad->headline = answer.message.empty() ? "Native ad" : answer.message;
        ad->callToAction = "Install";
        ad->advertiser = "Simulated advertiser";
        loader.OnNativeAdLoaded.Invoke(ad);
    }
};

std::shared_ptr<AdLoader> AdLoader::Create(std::string adUnitId) {
    std::shared_ptr<AdLoader> loader(new AdLoader());
    loader->impl_ = std::make_shared<Impl>();
    loader->impl_->self = loader;
    loader->impl_->unit = std::move(adUnitId);
    loader->impl_->id = AdNetworks::Current().Register(AdNetwork::Nexad, loader->impl_);
    return loader;
}

AdLoader::~AdLoader() = default;

void AdLoader::LoadAd(const AdRequest&) {
    Send(AdOp::Load, AdFormat::Native, impl_->id, impl_->unit);
}

}  // namespace rf::nexad
