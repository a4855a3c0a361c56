#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rf {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Toast {
    std::string message;
    bool isLong;
    double shownAt = 0.0;  // real seconds since the start, when it was shown

    // Seconds a toast stays on the screen, as a phone keeps it.
    static constexpr double kShortSeconds = 2.0, kLongSeconds = 3.5;
};


// The device the game runs on, as the game may ask about it: connectivity, a few
// facts, opening an external address, toasts. Kept per engine, so tests start clean.
class Device {
public:
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);  // --offline, tests

    static std::string deviceName();
    static std::string deviceModel();
    static std::string operatingSystem();  // e.g. "Linux 6.1.0-18-amd64"
    static int systemMemorySize();         // megabytes

    // Hands the address to the desktop (xdg-open, no shell in between) when that is
    // switched on, and always records it. Only http, https and market addresses are
    // passed on; anything else is logged and dropped. Where no browser takes it, the
    // address is shown in a toast.
    static void OpenURL(std::string_view address);
    static const std::vector<std::string>& openedAddresses();
    static void SetOpenExternally(bool open);

    // Off a phone a toast is a log line and drawn on the window's screen for its
    // time; it is also recorded for tests.
    static void ShowToast(std::string_view message, bool isLong);
    static const std::vector<Toast>& toasts();
    // The toast on the screen now (the latest, while its time lasts), or none.
    static const Toast* currentToast();
};

}  // namespace rf
