#include "ads/ToastHelper.h"

#include "platform/device/Device.h"

namespace rf {

// The desktop build has no toasts: the device layer writes the message to the log.
void ToastHelper::ShowToast(std::string_view toastMessage, bool isLong) {
    Device::ShowToast(toastMessage, isLong);
}

}  // namespace rf
