#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rf {

// Logs `message` the first time it is reported during the run and stays quiet after,
// so a fault hit every frame gives one line.
void LogOnce(std::string_view message);

// The element at `index`, or none when the index is out of range. The game skips a
// missing entry of its scene data silently; this is the one place that does so, and
// it says once which list and which index were missing.
template <typename T>
T* ElementAt(std::vector<T>& list, long long index, std::string_view what) {
    if (index >= 0 && index < static_cast<long long>(list.size()))
        return &list[static_cast<size_t>(index)];
    LogOnce(std::string(what) + ": no entry " + std::to_string(index) + " (the list has " +
            std::to_string(list.size()) + ")");
    return nullptr;
}

template <typename T>
const T* ElementAt(const std::vector<T>& list, long long index, std::string_view what) {
    return ElementAt(const_cast<std::vector<T>&>(list), index, what);
}

}  // namespace rf
