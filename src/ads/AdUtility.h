#pragma once

#include <string>
#include <string_view>

namespace rf {

// Questions about the device for the advertising side: connectivity, memory, name,
// model and the system's API level. One object for the whole process, made on first
// use.
class AdUtility {
public:
    static AdUtility& instance();

    // True when the device reaches the net through carrier data or a local network.
    bool IsInternetAvailable() const;
    // System memory in megabytes.
    float GetRamSizeSystem() const;
    std::string GetDeviceName() const;
    std::string GetDeviceModel() const;
    // The three characters after the first "-" of the system description, read as a
    // number (blanks around the digits allowed). A description with no readable number
    // there gives 0: the question never fails.
    int GetapiLevel() const;
    // False for a system description that begins with "Android OS 8.1.0".
    bool IsValidSDK() const;

    // The two readings on a given description (the device's own by default above).
    static int ApiLevelOf(std::string_view osDescription);
    static bool IsValidSDKOf(std::string_view osDescription);

private:
    AdUtility() = default;
};

}  // namespace rf
