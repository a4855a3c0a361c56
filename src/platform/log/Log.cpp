/*
 * Sends each message first to the optional sink and then, if its level and the echo setting allow,
 * to stderr. The settings and the sink live in one state shared by the whole process.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace rf {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    Log::Sink sink;
};

LogState& State() {
    // Created on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // The sink comes before the filter: it receives messages below the minimum level too.
    if (state.sink) state.sink(level, message);
    if (level < state.minimum || !state.echo) return;
    // A string_view need not end in a null character, so the lengths are passed explicitly.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LevelName(level).size()),
                 LevelName(level).data(), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace rf
