/*
 * Drives an engine frame by frame on a manual clock. The constructor captures the log before
 * building the engine, so start-up lines land in logs_ too, and then adds the scripted input. Run
 * and RunUntil both advance through Step, while toasts, addresses and plays are read from Device
 * and Audio rather than kept here.
 */
#include "support/TestWorld.h"

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/Time.h"

namespace rf::test {

TestWorld::TestWorld(std::uint64_t seed) {
    previousSink_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        logs_.push_back({level, std::string(text)});
    });
    Log::SetEchoToStderr(false);
    auto clock = std::make_unique<ManualClock>();
    // Keeps a plain pointer for Step, because ownership moves into the options and on to the
    // engine.
    clock_ = clock.get();
    EngineOptions options;
    options.clock = std::move(clock);
    options.store = KeyValueStore::OpenInMemory();
    options.seed = seed;
    engine_ = std::make_unique<Engine>(std::move(options));
    input_ = std::make_shared<ScriptedInput>();
    Input::AddSource(input_);
}

TestWorld::~TestWorld() {
    // The engine goes first, while the sink that captures this object is still in place and logs_
    // still exists.
    engine_.reset();
    Log::SetSink(std::move(previousSink_));
    Log::SetEchoToStderr(true);
}

void TestWorld::Register(std::string name, std::function<void()> build, int buildIndex) {
    engine_->RegisterScene(std::move(name), buildIndex, std::move(build));
}

void TestWorld::Load(std::string name, std::function<void()> build, int buildIndex) {
    // The name is copied here, not moved, because the lookup below needs it.
    Register(name, std::move(build), buildIndex);
    engine_->LoadSceneNow(*engine_->FindScene(name));
}

void TestWorld::Step(float seconds) {
    clock_->Advance(seconds);
    engine_->Tick();
}

void TestWorld::Run(float seconds, float frame) {
    // Rounds to the nearest whole frame: 0.025 s at 0.02 gives 1.25 + 0.5, cut to 1 frame.
    const int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) Step(frame);
}

bool TestWorld::RunUntil(const std::function<bool()>& done, int limit, float frame) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        Step(frame);
    }
    // Checks once more after the last frame, so a limit of 3 means up to 3 frames and 4 checks.
    return done();
}

const std::vector<Toast>& TestWorld::toasts() const { return Device::toasts(); }

const std::vector<std::string>& TestWorld::openedAddresses() const {
    return Device::openedAddresses();
}

const std::vector<AudioPlay>& TestWorld::plays() const { return Audio::plays(); }

void TestWorld::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

bool TestWorld::Logged(const std::string& fragment) const {
    for (const auto& line : logs_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rf::test
