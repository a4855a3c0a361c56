#pragma once

#include "platform/ads/AdBackend.h"

#include <string>
#include <vector>

namespace rf {

// A network for tests: it records every call with its real time and answers only
// when the test says, at the next frame's hand-over to the main thread.
class ScriptedAdNetwork final : public AdNetworkBackend {
public:
    void Send(const AdCall& call) override { calls_.push_back(call); }
    void Collect(double now, std::vector<AdAnswer>& out) override;
    bool IsSupported() const override { return supported_; }

    void SetSupported(bool supported) { supported_ = supported; }
    const std::vector<AdCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Calls of one kind (and, when given, one ad unit), in order.
    std::vector<AdCall> CallsOf(AdOp op, AdFormat format, const std::string& unit = {}) const;
    // The real times of those calls.
    std::vector<double> TimesOf(AdOp op, AdFormat format) const;

    // Queues an answer to the target of a call.
    void Answer(const AdCall& to, AdAnswerKind kind, std::string message = {}, int code = 0);
    // Answers the latest load of `unit` (any format): loaded, or failed.
    bool Fill(const std::string& unit);
    bool Fail(const std::string& unit, std::string message = "No fill");
    // Answers to the latest show: opened, then (for `rewards` > 0) that many reward
    // events and closed. For the second network `rewards` is the completion state.
    bool FinishShow(int rewards);
    // An answer with any placement id (the second network may report a longer one).
    void Deliver(AdAnswer answer) { queued_.push_back(std::move(answer)); }

private:
    const AdCall* LatestLoad(const std::string& unit) const;

    std::vector<AdCall> calls_;
    std::vector<AdAnswer> queued_;
    bool supported_ = true;
};

}  // namespace rf
