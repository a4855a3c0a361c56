/*
 * Tells the device's local time and converts it to and from ISO text. Now() returns the fixed
 * moment if one is set, and otherwise the system clock plus the shift that Advance() builds up;
 * both sit in a per-engine ClockState. A moment holds a UTC instant and an offset, so ToIso adds
 * the offset to get the local digits and ParseIso subtracts it to get the instant back.
 */
#include "platform/device/DeviceClock.h"

#include "platform/core/Engine.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace rf {
namespace {

struct ClockState : EngineModule {
    std::optional<LocalDateTime> fixed;
    std::chrono::seconds shift{0};
};

ClockState& State() { return Engine::Current().Service<ClockState>(); }

// Asks for the offset in force at the given instant, so a clock shifted across a daylight-saving
// change gets the offset of its new date.
std::chrono::minutes LocalOffset(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::minutes(local.tm_gmtoff / 60);
}

// The number must fill all `len` characters: "7:" with length 2 fails, because reading stops at
// the colon.
bool ReadInt(std::string_view text, size_t pos, size_t len, int& out) {
    if (pos + len > text.size()) return false;
    const char* begin = text.data() + pos;
    auto [ptr, ec] = std::from_chars(begin, begin + len, out);
    return ec == std::errc() && ptr == begin + len;
}

}  // namespace

std::string LocalDateTime::ToIso() const {
    using namespace std::chrono;
    const auto local = instant + utcOffset;
    // Rounds down, not towards zero, so the time of day stays non-negative before 1970: one hour
    // before the epoch is 23:00 on 31 December 1969.
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss hms{floor<nanoseconds>(local - day)};
    // One tick is 100 nanoseconds, which gives the seven digits: 123456700 becomes 1234567, and
    // anything finer is dropped.
    const long long ticks = duration_cast<nanoseconds>(hms.subseconds()).count() / 100;
    const long long off = utcOffset.count();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", int(ymd.year()),
                       unsigned(ymd.month()), unsigned(ymd.day()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count(), ticks, off < 0 ? '-' : '+',
                       std::abs(off) / 60, std::abs(off) % 60);
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    // The length is tested first, which keeps the fixed positions after it inside the text.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!ReadInt(text, 0, 4, y) || !ReadInt(text, 5, 2, mo) || !ReadInt(text, 8, 2, d) ||
        !ReadInt(text, 11, 2, h) || !ReadInt(text, 14, 2, mi) || !ReadInt(text, 17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Second 60 is let through as a leap second and rolls over when summed: 23:59:60 becomes
    // 00:00:00 of the next day.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    // The clock counts nanoseconds in 64 bits: about 1678 to 2261. A year outside
    // cannot be held, so it is no time of this clock.
    if (y < 1678 || y > 2261) return std::nullopt;
    size_t pos = 19;
    nanoseconds fraction{0};
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // Nanoseconds that the first fraction digit is worth: ".25" adds 200000000 and then
        // 50000000. After nine digits the scale is 0, so further ones are read but add nothing.
        long long scale = 100000000;
        const size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (scale > 0) fraction += nanoseconds((text[pos] - '0') * scale);
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    minutes offset{0};
    if (pos < text.size()) {
        if (text[pos] == 'Z' && pos + 1 == text.size()) {
        } else if ((text[pos] == '+' || text[pos] == '-') && pos + 6 == text.size() && text[pos + 3] == ':') {
            int oh, om;
            if (!ReadInt(text, pos + 1, 2, oh) || !ReadInt(text, pos + 4, 2, om) || oh > 14 || om > 59)
                return std::nullopt;
            // The sign covers hours and minutes together: "-03:30" gives -210.
            offset = minutes(oh * 60 + om) * (text[pos] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    const auto local = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} + fraction;
    LocalDateTime result;
    // 20:40 at +01:00 is stored as 19:40 UTC. The cast is needed because the sum is in nanoseconds
    // and the system clock's unit may be coarser.
    result.instant = time_point_cast<system_clock::duration>(local - offset);
    result.utcOffset = offset;
    return result;
}

LocalDateTime DeviceClock::Now() {
    ClockState& state = State();
    if (state.fixed) return *state.fixed;
    LocalDateTime now;
    now.instant = std::chrono::system_clock::now() + state.shift;
    now.utcOffset = LocalOffset(now.instant);
    return now;
}

// Passing nullopt returns to the running clock with its earlier shift still applied.
void DeviceClock::SetFixed(std::optional<LocalDateTime> moment) { State().fixed = moment; }

// Moves whichever clock Now() is reading. A fixed moment keeps its offset, and the shift stays
// untouched while it is set.
void DeviceClock::Advance(std::chrono::seconds by) {
    ClockState& state = State();
    if (state.fixed)
        state.fixed->instant += by;
    else
        state.shift += by;
}

}  // namespace rf
