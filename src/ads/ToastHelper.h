#pragma once

#include <string_view>

namespace rf {

// A short or long toast. Off a phone (the desktop build) the message goes to the
// platform log and nothing else happens; the caller never waits for it.
class ToastHelper {
public:
    static void ShowToast(std::string_view toastMessage, bool isLong);
};

}  // namespace rf
