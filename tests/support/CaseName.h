#pragma once

#include <fmt/format.h>

#include <cctype>
#include <string>
#include <string_view>

namespace rf::test {

// A readable name of a parameterised case, made from its fields, so that CTest shows
// `Level5_Rated` rather than the bytes of the parameter: each part is formatted,
// letters and digits are kept, "-" reads "minus", "." reads "p", everything else is
// dropped, and the parts are joined with "_". An empty result is "Empty".
template <typename... Parts>
std::string CaseName(const Parts&... parts) {
    std::string name;
    auto add = [&name](std::string_view text) {
        std::string clean;
        for (const char c : text) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                clean += c;
            } else if (c == '-') {
                clean += "minus";
            } else if (c == '.') {
                clean += 'p';
            }
        }
        if (clean.empty()) return;
        if (!name.empty()) name += '_';
        name += clean;
    };
    (add(fmt::format("{}", parts)), ...);
    return name.empty() ? "Empty" : name;
}

}  // namespace rf::test
