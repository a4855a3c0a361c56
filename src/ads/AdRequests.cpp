/*
 * Counts each advertising request and forwards it to the registered service, or logs it when there
 * is none. The counters, the service pointer and the gate sit together in one registry reached
 * through the current engine. An interstitial must pass the gate first, while a banner goes
 * straight on.
 */
#include "ads/AdRequests.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace rf {
namespace {

struct AdRegistry : EngineModule {
    // Not owned: a service has to unregister before it is destroyed, or the next request would
    // call through a dangling pointer.
    AdService* service = nullptr;
    int interstitials = 0;
    int banners = 0;
    std::function<std::string()> gate;
};

AdRegistry& Registry() { return Engine::Current().Service<AdRegistry>(); }

}  // namespace

void AdRequests::CallNexad_Polyad_Interstitial() {
    AdRegistry& registry = Registry();
    ++registry.interstitials;
    if (registry.gate)
        if (const std::string reason = registry.gate(); !reason.empty()) {
            Log::Info("ad request: interstitial held back: {}", reason);
            return;
        }
    if (registry.service)
        registry.service->CallNexad_Polyad_Interstitial();
    else
        Log::Info("ad request: interstitial");
}

void AdRequests::CallNexadBanner() {
    AdRegistry& registry = Registry();
    ++registry.banners;
    if (registry.service)
        registry.service->CallNexadBanner();
    else
        Log::Info("ad request: banner");
}

// Replaces the former gate; an empty function removes it, because a request tests the gate before
// calling it.
void AdRequests::SetInterstitialGate(std::function<std::string()> reasonToHold) {
    Registry().gate = std::move(reasonToHold);
}

void AdRequests::Register(AdService* service) { Registry().service = service; }

// Ignores a service that is no longer the registered one, so an old service leaving late does not
// cut off its successor.
void AdRequests::Unregister(AdService* service) {
    AdRegistry& registry = Registry();
    if (registry.service == service) registry.service = nullptr;
}

AdService* AdRequests::Registered() { return Registry().service; }
int AdRequests::interstitialRequests() { return Registry().interstitials; }
int AdRequests::bannerRequests() { return Registry().banners; }

}  // namespace rf
