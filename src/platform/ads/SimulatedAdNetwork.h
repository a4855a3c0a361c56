#pragma once

#include "platform/ads/AdBackend.h"
#include "platform/ads/AdPanel.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rf {

// How a simulated network behaves in this run (content/ads.json, "simulation").
struct SimulatedNetworkSettings {
    double fillRate = 1.0;        // share of loads that bring an ad, 0..1
    double latencySeconds = 1.0;  // real seconds from a load (or initialisation) to its answer
    std::vector<std::string> failingIds;  // ad units / placements that never fill
    bool supported = true;                // second network: is-supported answers this
    double showSeconds = 5.0;  // countdown of a shown ad; a headless run closes it then
};

// An ad network of our own for desktop runs. Its "server" decides each call's
// answers when the call is handed over (a seeded draw per load) and stamps them with
// the real time they fall due; they wait in a queue ordered by that time (and by
// call order for equal times) which Collect polls without ever waiting. A network
// with nothing due costs one comparison a frame, and nothing here needs a thread,
// so a build without threads (the web) runs it as it is. Because answers depend only
// on the calls and their times, a run with a manual clock plays the same way every
// time. A shown ad is a full-screen panel on the main thread (AdPanel).
class SimulatedAdNetwork final : public AdNetworkBackend {
public:
    SimulatedAdNetwork(AdNetwork network, SimulatedNetworkSettings settings, std::uint64_t seed);
    ~SimulatedAdNetwork() override;

    void Send(const AdCall& call) override;
    void Collect(double now, std::vector<AdAnswer>& out) override;
    bool IsSupported() const override { return settings_.supported; }

    const SimulatedNetworkSettings& settings() const { return settings_; }

private:
    struct Due {
        double at;
        long long order;
        AdAnswer answer;
    };

    // Heap order: the earliest due first, then the earliest scheduled.
    struct Later {
        bool operator()(const Due& a, const Due& b) const {
            return a.at != b.at ? a.at > b.at : a.order > b.order;
        }
    };

    // `refused`: a show while another ad is on screen.
    void Answer(const AdCall& call, bool refused);
    void Schedule(double at, AdAnswer answer);
    void OnPanelClosed(const AdCall& shown, bool completed);

    const AdNetwork network_;
    const SimulatedNetworkSettings settings_;

    std::vector<Due> due_;  // a heap under Later
    double now_ = 0.0;
    long long order_ = 0;
    std::mt19937_64 random_;

    std::unique_ptr<AdPanel> panel_;
};

}  // namespace rf
