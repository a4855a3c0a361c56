/*
 * Answers connectivity through the shared AdUtility and hands toasts on to ToastHelper.
 */
#include "ads/AdToast.h"

#include "ads/AdUtility.h"
#include "ads/ToastHelper.h"

namespace rf {

bool AdsConnected() { return AdUtility::instance().IsInternetAvailable(); }

void AdsToast(std::string_view message, bool isLong) { ToastHelper::ShowToast(message, isLong); }

}  // namespace rf
