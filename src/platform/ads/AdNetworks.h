#pragma once

#include "platform/ads/AdBackend.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Engine.h"

#include <map>
#include <memory>
#include <vector>

namespace rf {

// Something below an SDK surface that hears answers: a banner view, an interstitial,
// the shared rewarded video, a native-ad loader, a second-network listener.
class AdTarget {
public:
    virtual ~AdTarget() = default;
    virtual void Receive(const AdAnswer& answer) = 0;
};

// The two ad networks of one engine. Each frame, before any game code runs, the
// answers that fell due are taken from both networks and handed to their SDK
// objects on the main thread; an answer whose object has gone is dropped. Until a
// backend is installed, a network is the simulated one with default settings.
class AdNetworks : public EngineModule {
public:
    static AdNetworks& Current();

    // Tests install a scripted network; the game configures the simulated ones.
    void Install(AdNetwork network, std::unique_ptr<AdNetworkBackend> backend);
    bool IsInstalled(AdNetwork network) const;
    // Installs simulated networks with these settings, for each network that has
    // no backend yet (a test's scripted network stays).
    void ConfigureSimulated(const SimulatedNetworkSettings& nexad,
                            const SimulatedNetworkSettings& polyad);
    AdNetworkBackend& Backend(AdNetwork network);

    // Whether a shown ad closes by itself (headless) or waits for its close button.
    void SetSelfClosingShows(bool selfClosing) { selfClosing_ = selfClosing; }
    bool selfClosingShows() const { return selfClosing_; }

    int Register(AdNetwork network, std::weak_ptr<AdTarget> target);
    // Stamps the call with the current real time and hands it down.
    void Send(AdNetwork network, AdCall call);

    PhaseSet phases() const override { return PhaseBit(FramePhase::NetworkAnswers); }
    void RunPhase(FramePhase) override { BeginFrame(); }
    void BeginFrame();
    ~AdNetworks() override;

private:
    struct Side {
        std::unique_ptr<AdNetworkBackend> backend;
        std::map<int, std::weak_ptr<AdTarget>> targets;
    };
    Side& SideOf(AdNetwork network) { return network == AdNetwork::Nexad ? nexad_ : polyad_; }

    Side nexad_;
    Side polyad_;
    int nextTarget_ = 1;
    bool selfClosing_ = true;
    std::vector<AdAnswer> answers_;
};

}  // namespace rf
