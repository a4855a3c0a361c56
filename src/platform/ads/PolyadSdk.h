#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// The second ad network's SDK, as far as the game calls it: one call per operation
// and a listener with eight answers. This header is the whole boundary: on a phone
// these functions bind to the network's Java classes through JNI; on the desktop
// they talk to a simulated network (AdNetworks). Every listener call is made on the
// game's main thread; a listener that has gone by then hears nothing.
namespace rf::polyad {

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, Internal, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
enum class ShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

const char* Name(InitializationError error);
const char* Name(LoadError error);
const char* Name(ShowError error);

class Listener {
public:
    virtual ~Listener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

bool IsSupported();
// True from the moment initialisation was asked for.
bool IsInitialized();
void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<Listener> listener);
void Load(const std::string& placementId, std::weak_ptr<Listener> listener);
void Show(const std::string& placementId, std::weak_ptr<Listener> listener);

// A named group of key/value entries (privacy choices) handed to the SDK.
class MetaData {
public:
    explicit MetaData(std::string category) : category_(std::move(category)) {}
    void Set(const std::string& key, const std::string& value) { entries_[key] = value; }
    const std::string& category() const { return category_; }
    const std::map<std::string, std::string>& entries() const { return entries_; }

private:
    std::string category_;
    std::map<std::string, std::string> entries_;
};

void SetMetaData(const MetaData& metaData);
// The groups handed over in this run, in order.
const std::vector<MetaData>& SentMetaData();

}  // namespace rf::polyad
