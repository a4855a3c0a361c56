#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace rf {

// The log lines of a save store whose writes fail (a full disk, a removed card): the
// game may try a write every frame, and a line per write would bury everything else.
// The first failure is said at once; while writes keep failing, one line a minute
// gives how many failed since the last line; the first write that works again says
// so, with how many failed in all.
class WriteFailureLog {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds kInterval{60};

    explicit WriteFailureLog(std::string storeName, Clock clock = std::chrono::steady_clock::now);

    void Failed(std::string_view action, std::string_view key, std::string_view error);
    void Succeeded();

  private:
    std::string storeName_;
    Clock clock_;
    bool failing_ = false;
    long long failedInAll_ = 0;
    long long sinceLastLine_ = 0;
    std::chrono::steady_clock::time_point lastLine_{};
};

}  // namespace rf
