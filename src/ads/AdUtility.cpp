/*
 * Answers device questions by asking Device on each call, keeping no copy of the answers. The two
 * readings of the system description are static functions that take the text, so they also work on
 * a description other than the device's own.
 */
#include "ads/AdUtility.h"

#include "platform/device/Device.h"
#include "platform/log/Log.h"

#include <cctype>
#include <charconv>

namespace rf {

AdUtility& AdUtility::instance() {
    static AdUtility* utility = new AdUtility();  // lives to the end of the process
    return *utility;
}

// Both kinds of connection are named, so any other reachability value counts as offline.
bool AdUtility::IsInternetAvailable() const {
    const NetworkReachability reach = Device::internetReachability();
    return reach == NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == NetworkReachability::ReachableViaLocalAreaNetwork;
}

float AdUtility::GetRamSizeSystem() const { return static_cast<float>(Device::systemMemorySize()); }
std::string AdUtility::GetDeviceName() const { return Device::deviceName(); }
std::string AdUtility::GetDeviceModel() const { return Device::deviceModel(); }
int AdUtility::GetapiLevel() const { return ApiLevelOf(Device::operatingSystem()); }
bool AdUtility::IsValidSDK() const { return IsValidSDKOf(Device::operatingSystem()); }

// In "Android OS 9 / API-28 (X)" the three characters after the first dash are "28 ", which trim
// to "28" and give 28.
int AdUtility::ApiLevelOf(std::string_view description) {
    const size_t dash = description.find('-');
    if (dash == std::string_view::npos) {
        Log::Info("no API level in \"{}\"", description);
        return 0;
    }
    std::string_view digits = description.substr(dash + 1, 3);
    // std::isspace is undefined for negative values, which a plain char may hold, hence the cast.
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
        digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back())))
        digits.remove_suffix(1);
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // from_chars stops without an error at the first character that is not a digit, so the end
    // check is what rejects "7 (" and returns 0 instead of 7.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        Log::Info("no API level in \"{}\"", description);
        return 0;
    }
    return level;
}

bool AdUtility::IsValidSDKOf(std::string_view description) {
    return !description.starts_with("Android OS 8.1.0");
}

}  // namespace rf
