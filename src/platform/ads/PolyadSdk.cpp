/*
 * Turns each initialise, load or show request into one AdCall and its answers into calls on the
 * listener passed with that request. Call makes a fresh CallTarget per request, registers it and
 * sends the call under the new id, so two loads of the same placement report to their own
 * listeners. PolyadState, taken from the current engine, keeps those targets, the initialised flag
 * and the privacy groups handed over.
 */
#include "platform/ads/PolyadSdk.h"

#include "platform/ads/AdNetworks.h"
#include "platform/log/Log.h"

namespace rf::polyad {
namespace {

// One target per call: the answers of a load or show reach the listener given with
// that call.
struct CallTarget : AdTarget {
    std::weak_ptr<Listener> listener;
    void Receive(const AdAnswer& answer) override {
        // Holding the listener until the switch ends lets a callback drop the last outside
        // reference to it without destroying it in mid-call.
        auto l = listener.lock();
        if (!l) return;
        switch (answer.kind) {
            case AdAnswerKind::InitComplete: l->OnInitializationComplete(); break;
            case AdAnswerKind::InitFailed:
                // Codes are cast straight to the enums here and below, so the order of the
                // enumerators is part of the exchange with the network and must not change. For
                // example, a ShowFailed with code 6 becomes ShowError::AlreadyShowing, and a
                // Closed with code 1 becomes ShowCompletionState::Completed.
                l->OnInitializationFailed(static_cast<InitializationError>(answer.code), answer.message);
                break;
            case AdAnswerKind::Loaded: l->OnAdLoaded(answer.unit); break;
            case AdAnswerKind::FailedToLoad:
                l->OnAdFailedToLoad(answer.unit, static_cast<LoadError>(answer.code), answer.message);
                break;
            case AdAnswerKind::ShowFailed:
                l->OnShowFailure(answer.unit, static_cast<ShowError>(answer.code), answer.message);
                break;
            case AdAnswerKind::Opening: l->OnShowStart(answer.unit); break;
            case AdAnswerKind::Clicked: l->OnShowClick(answer.unit); break;
            case AdAnswerKind::Closed:
                l->OnShowComplete(answer.unit, static_cast<ShowCompletionState>(answer.code));
                break;
            default: break;
        }
    }
};

struct PolyadState : EngineModule {
    bool initialized = false;
    std::vector<std::shared_ptr<CallTarget>> targets;  // kept until the engine ends
    std::vector<MetaData> metaData;
};

PolyadState& State() { return Engine::Current().Service<PolyadState>(); }

// Every operation uses the Placement format, and unit carries the game id for Initialize and the
// placement id otherwise. The target goes into the state first, so a shared owner outlives this
// function; the listener stays weak, so a pending request does not keep it alive.
void Call(AdOp op, const std::string& unit, std::weak_ptr<Listener> listener, bool testMode = false) {
    PolyadState& state = State();
    auto target = std::make_shared<CallTarget>();
    target->listener = std::move(listener);
    state.targets.push_back(target);
    AdCall call;
    call.op = op;
    call.format = AdFormat::Placement;
    call.target = AdNetworks::Current().Register(AdNetwork::Polyad, target);
    call.unit = unit;
    call.testMode = testMode;
    AdNetworks::Current().Send(AdNetwork::Polyad, call);
}

}  // namespace

const char* Name(InitializationError error) {
    switch (error) {
        case InitializationError::Unknown: return "UNKNOWN";
        case InitializationError::InternalError: return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    // Reached by a value outside the enumerators, which the cast of an unexpected answer code can
    // produce.
    return "UNKNOWN";
}

const char* Name(LoadError error) {
    switch (error) {
        case LoadError::Unknown: return "UNKNOWN";
        case LoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case LoadError::Internal: return "INTERNAL_ERROR";
        case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case LoadError::NoFill: return "NO_FILL";
        case LoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* Name(ShowError error) {
    switch (error) {
        case ShowError::Unknown: return "UNKNOWN";
        case ShowError::NotInitialized: return "NOT_INITIALIZED";
        case ShowError::NotReady: return "NOT_READY";
        case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case ShowError::NoConnection: return "NO_CONNECTION";
        case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case ShowError::InternalError: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

bool IsSupported() { return AdNetworks::Current().Backend(AdNetwork::Polyad).IsSupported(); }

bool IsInitialized() { return State().initialized; }

// On an unsupported platform nothing is sent: IsInitialized stays as it was and the listener gets
// neither success nor failure.
void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<Listener> listener) {
    if (!IsSupported()) return;
    // Set before the call goes out, so a listener that checks IsInitialized in its callback finds
    // it true.
    State().initialized = true;
    Call(AdOp::Initialize, gameId, std::move(listener), testMode);
}

void Load(const std::string& placementId, std::weak_ptr<Listener> listener) {
    Call(AdOp::Load, placementId, std::move(listener));
}

void Show(const std::string& placementId, std::weak_ptr<Listener> listener) {
    Call(AdOp::Show, placementId, std::move(listener));
}

// A copy is appended, so later changes to the caller's object are not seen, and handing over the
// same category twice leaves two entries.
void SetMetaData(const MetaData& metaData) {
    State().metaData.push_back(metaData);
    Log::Info("polyad: privacy group \"{}\" handed over", metaData.category());
}

const std::vector<MetaData>& SentMetaData() { return State().metaData; }

}  // namespace rf::polyad
