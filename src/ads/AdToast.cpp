#include "ads/AdToast.h"

#include "platform/device/Device.h"

namespace rf {

bool AdsConnected() {
    return Device::internetReachability() != NetworkReachability::NotReachable;
}

void AdsToast(std::string_view message, bool isLong) { Device::ShowToast(message, isLong); }

}  // namespace rf
