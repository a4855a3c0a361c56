/*
 * Calls are stamped with the time and sent down to a network's backend; once a frame the due
 * answers are collected and passed by target number to the registered objects. Register hands out
 * those numbers from one counter across both networks. It keeps weak pointers, so registering does
 * not keep an object alive.
 */
#include "platform/ads/AdNetworks.h"

#include "platform/time/Time.h"

namespace rf {

AdNetworks& AdNetworks::Current() { return Engine::Current().Service<AdNetworks>(); }

AdNetworks::~AdNetworks() {
    // The backends (and any panel a shown ad left open) go before the engine.
    nexad_.backend.reset();
    polyad_.backend.reset();
}

void AdNetworks::Install(AdNetwork network, std::unique_ptr<AdNetworkBackend> backend) {
    SideOf(network).backend = std::move(backend);
}

bool AdNetworks::IsInstalled(AdNetwork network) const {
    return network == AdNetwork::Nexad ? static_cast<bool>(nexad_.backend)
                                       : static_cast<bool>(polyad_.backend);
}

void AdNetworks::ConfigureSimulated(const SimulatedNetworkSettings& nexad,
                                    const SimulatedNetworkSettings& polyad) {
    // Drawn even when both backends exist, so each call advances the engine's generator. The XOR
    // below gives the second network a different seed from the first.
    const std::uint64_t seed = Engine::Current().random()();
    if (!nexad_.backend)
        nexad_.backend = std::make_unique<SimulatedAdNetwork>(AdNetwork::Nexad, nexad, seed);
    if (!polyad_.backend)
        polyad_.backend =
            std::make_unique<SimulatedAdNetwork>(AdNetwork::Polyad, polyad, seed ^ 0x9e3779b97f4a7c15ull);
}

AdNetworkBackend& AdNetworks::Backend(AdNetwork network) {
    Side& side = SideOf(network);
    // Fills in whichever backends are missing, so asking for one network can also create the
    // other.
    if (!side.backend) ConfigureSimulated({}, {});
    return *side.backend;
}

int AdNetworks::Register(AdNetwork network, std::weak_ptr<AdTarget> target) {
    const int id = nextTarget_++;
    SideOf(network).targets[id] = std::move(target);
    return id;
}

void AdNetworks::Send(AdNetwork network, AdCall call) {
    // Replaces any time the caller set, so calls and Collect share one clock.
    call.at = Time::realtimeAsDouble();
    Backend(network).Send(call);
}

void AdNetworks::BeginFrame() {
    const double now = Time::realtimeAsDouble();
    for (AdNetwork network : {AdNetwork::Nexad, AdNetwork::Polyad}) {
        Side& side = SideOf(network);
        if (!side.backend) continue;
        answers_.clear();
        side.backend->Collect(now, answers_);
        for (const AdAnswer& answer : answers_) {
            auto found = side.targets.find(answer.target);
            if (found == side.targets.end()) continue;
            // The lock keeps the object alive throughout Receive. The entry of an object that has
            // gone is erased when an answer for it turns up.
            if (auto target = found->second.lock())
                target->Receive(answer);
            else
                side.targets.erase(found);
        }
    }
}

}  // namespace rf
