#pragma once

#include <string>
#include <string_view>

namespace rf {

// The game's own application identifier: the "id" of its page in the device's store.
inline constexpr std::string_view kApplicationIdentifier = "com.robotforms.game";
// The maker's developer page in the store.
inline constexpr std::string_view kDeveloperPage = "market://dev?id=robotforms";

// The store's application-details link of an application.
inline std::string StorePage(std::string_view applicationIdentifier = kApplicationIdentifier) {
    return "market://details?id=" + std::string(applicationIdentifier);
}

}  // namespace rf
