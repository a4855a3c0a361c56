#pragma once

#include "platform/ads/AdBackend.h"
#include "platform/ads/AdPanel.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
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

// An ad network of our own for desktop runs. Its "server" is a worker thread that
// decides fills and times answers; it works on plain data only and never touches
// an engine object. The main thread hands it the calls and, once a frame, the
// current real time, then waits (bounded) until the worker has answered everything
// due by then, so a run with a manual clock plays the same way every time.
// A shown ad is a full-screen panel on the main thread (AdPanel).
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

    struct Inbound {
        AdCall call;
        bool refused = false;  // a show while another ad is on screen
    };

    void Work();
    // Answers the calls in the inbox and, once per frame, what is due by now_; under
    // the lock. True when it answered a frame.
    bool ServeOnce();
    void Answer(const Inbound& in);  // worker thread, under the lock
    void Schedule(double at, AdAnswer answer);  // under the lock
    void OnPanelClosed(const AdCall& shown, bool completed);

    const AdNetwork network_;
    const SimulatedNetworkSettings settings_;

    std::mutex mutex_;
    std::condition_variable wake_;   // to the worker: calls or a new frame time
    std::condition_variable caught_; // to the main thread: the worker is up to date
    std::vector<Inbound> inbox_;
    std::vector<Due> pending_;
    std::vector<AdAnswer> outbox_;
    double now_ = 0.0;
    long long frame_ = 0;
    long long answeredFrame_ = 0;
    long long order_ = 0;
    bool stop_ = false;
    std::mt19937_64 random_;  // used by the worker only

    std::unique_ptr<AdPanel> panel_;  // main thread only
    std::thread worker_;
};

}  // namespace rf
