#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace rf {

enum class LogLevel { Debug, Info, Warning, Error };

// The platform log: one line per message on stderr ("[warning] text"), and to an
// optional sink that tests use to read what the game said.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines below this level are dropped (default: Info; the headless runner raises it).
    static void SetMinimumLevel(LogLevel level);
    // Whether lines still go to stderr when a sink is set (tests keep stderr quiet).
    static void SetEchoToStderr(bool echo);
    // Replaces the sink; returns the previous one so that a scope can restore it.
    static Sink SetSink(Sink sink);

    static std::string_view LevelName(LogLevel level);
};

}  // namespace rf
