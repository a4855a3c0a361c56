/*
 * Strips blanks from both ends of an identifier; blanks inside it stay.
 */
#include "ads/NexadAdsIds.h"

namespace rf {

std::string TrimmedId(const std::string& id) {
    const char* blanks = " \t\r\n\f\v";
    const size_t first = id.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const size_t last = id.find_last_not_of(blanks);
    // Both positions are inclusive, hence the + 1: " ab " has first 1 and last 2, so the length is
    // 2.
    return id.substr(first, last - first + 1);
}

}  // namespace rf
