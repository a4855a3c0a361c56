#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace rf {

// A moment of the device's local time: the instant and the time-zone offset it was
// read in.
struct LocalDateTime {
    std::chrono::system_clock::time_point instant;
    std::chrono::minutes utcOffset{0};

    // "2026-12-22T20:40:05.1234567+01:00": ISO 8601 with seven fraction digits and
    // the offset, the form in which the game keeps times as text.
    std::string ToIso() const;
    // Reads the form above (any number of fraction digits, "Z" or "+hh:mm"/"-hh:mm",
    // or no offset meaning UTC); nullopt for anything else, and for a year the clock
    // cannot hold (before 1678 or after 2261).
    [[nodiscard]] static std::optional<LocalDateTime> ParseIso(std::string_view text);
};

// The device's clock. Tests and demos move it (an offset on the wall clock, or a
// fixed moment), so a day can pass in a second.
class DeviceClock {
public:
    static LocalDateTime Now();
    static void SetFixed(std::optional<LocalDateTime> moment);
    static void Advance(std::chrono::seconds by);
};

}  // namespace rf
