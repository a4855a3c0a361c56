#pragma once

#include <string>
#include <vector>

namespace rf {

// What the two SDK surfaces say to the network below them, and what it answers.
// Calls go down on the game's main thread; answers come back later, never inside
// the call, and are handed to the SDK objects on the main thread (AdNetworks).
// On a phone this seam is the JNI boundary of each network's header.

enum class AdNetwork { Nexad, Polyad };

enum class AdFormat { Sdk, Banner, Interstitial, Rewarded, Native, Placement };

enum class AdOp {
    Initialize,    // unit: the game id (second network)
    CreateBanner,  // unit: ad unit id; code: position
    Load,
    Show,
    Hide,
    Destroy,
    Close,  // the player closed a shown ad; completed says whether it ran to its end
};

struct AdCall {
    AdOp op = AdOp::Load;
    AdFormat format = AdFormat::Sdk;
    int target = 0;  // the SDK object (or listener) that hears the answers
    std::string unit;
    double at = 0.0;  // real time of the call, seconds since the engine started
    int code = 0;
    bool testMode = false;
    bool completed = false;
};

enum class AdAnswerKind {
    InitComplete,
    InitFailed,
    Loaded,
    FailedToLoad,
    Opening,  // second network: show start
    Started,
    Clicked,
    Rewarded,
    Closed,  // second network: show complete (code = completion state)
    LeftApplication,
    ShowFailed,
};

struct AdAnswer {
    int target = 0;
    AdAnswerKind kind = AdAnswerKind::Loaded;
    std::string unit;  // second network: the placement id it reports
    std::string message;
    int code = 0;
};

// One ad network below its SDK surface: the simulated networks of a desktop run, a
// scripted one in tests, the real SDK on a phone.
class AdNetworkBackend {
public:
    virtual ~AdNetworkBackend() = default;
    // Main thread. Answers to it come out of a later Collect.
    virtual void Send(const AdCall& call) = 0;
    // Main thread, once a frame before any game code: appends the answers due by
    // `now` (real seconds since the engine started), in the order they fell due.
    virtual void Collect(double now, std::vector<AdAnswer>& out) = 0;
    // Whether the SDK can run here at all (second network's is-supported query).
    virtual bool IsSupported() const { return true; }
};

}  // namespace rf
