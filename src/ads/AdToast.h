#pragma once

#include <string_view>

namespace rf {

// The device questions of the advertising side in one place: connectivity, read
// afresh at every check, and toasts (a log line off a phone).
bool AdsConnected();
void AdsToast(std::string_view message, bool isLong = false);
// A diagnostic toast: shown only while the caller's test switch is on.
inline void AdsTestToast(bool testMode, std::string_view message, bool isLong = false) {
    if (testMode) AdsToast(message, isLong);
}
// "True" / "False", as the diagnostics print a flag.
inline const char* AdsFlag(bool value) { return value ? "True" : "False"; }

}  // namespace rf
