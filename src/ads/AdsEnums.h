#pragma once

#include <cstdint>

namespace rf {

// When a network is initialised by itself.
enum class InitializeAdSOn : std::int32_t { None = 0, Awake = 1, Start = 2, Enable = 3 };

// A label on each ad unit record; only printed. A record's priority is its place in
// its list.
enum class AdsPriceType : std::int32_t { None = 0, High = 1, Medium = 2, AllPrices = 3 };

const char* Name(InitializeAdSOn moment);
const char* Name(AdsPriceType price);

}  // namespace rf
