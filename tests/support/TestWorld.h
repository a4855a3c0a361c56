#pragma once

#include "platform/audio/AudioPlay.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace rf::test {

struct LogLine {
    LogLevel level;
    std::string text;
};

// An engine for one test: a manual clock, an in-memory store, and the log captured.
// Frames are stepped with a chosen length; nothing depends on the wall clock.
class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1);
    ~TestWorld();

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }
    // Scripted input, read by the game from the next frame on.
    ScriptedInput& input() { return *input_; }
    KeyValueStore& store() { return engine_->store(); }

    // Registers a scene and loads it at once (objects built, then woken).
    void Load(std::string name, std::function<void()> build, int buildIndex = -1);
    void Register(std::string name, std::function<void()> build, int buildIndex = -1);

    // One frame of `seconds` real time.
    void Step(float seconds = 1.f / 60.f);
    // Frames of `frame` length until `seconds` of real time have passed.
    void Run(float seconds, float frame = 0.02f);
    // Frames until `done` is true, or `limit` frames; returns whether it became true.
    bool RunUntil(const std::function<bool()>& done, int limit = 10000, float frame = 0.02f);
    void SetTimeScale(float scale);

    const std::vector<LogLine>& logs() const { return logs_; }
    bool Logged(const std::string& fragment) const;
    void ClearLogs() { logs_.clear(); }
    // What the game showed, opened and played.
    const std::vector<Toast>& toasts() const;
    const std::vector<std::string>& openedAddresses() const;
    const std::vector<AudioPlay>& plays() const;

private:
    ManualClock* clock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<ScriptedInput> input_;
    std::vector<LogLine> logs_;
    Log::Sink previousSink_;
};

}  // namespace rf::test
