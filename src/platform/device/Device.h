#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rf {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Toast {
    std::string message;
    bool isLong;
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
    // passed on; anything else is logged and dropped.
    static void OpenURL(std::string_view address);
    static const std::vector<std::string>& openedAddresses();
    static void SetOpenExternally(bool open);

    // Off a phone a toast is a log line; it is also recorded for tests.
    static void ShowToast(std::string_view message, bool isLong);
    static const std::vector<Toast>& toasts();
};

}  // namespace rf
