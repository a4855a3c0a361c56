/*
 * Plays an ad network under a test's control: calls pile up in a record, and answers the test
 * queues are handed over at the next Collect. Fill, Fail and FinishShow find the latest matching
 * call and build answers to its target. They do not use the call up, so repeating one answers the
 * same call again.
 */
#include "platform/ads/ScriptedAdNetwork.h"

namespace rf {

void ScriptedAdNetwork::Collect(double, std::vector<AdAnswer>& out) {
    for (AdAnswer& answer : queued_) out.push_back(std::move(answer));
    queued_.clear();
}

std::vector<AdCall> ScriptedAdNetwork::CallsOf(AdOp op, AdFormat format,
                                               const std::string& unit) const {
    std::vector<AdCall> out;
    // An empty unit matches every unit, which TimesOf relies on.
    for (const AdCall& call : calls_)
        if (call.op == op && call.format == format && (unit.empty() || call.unit == unit))
            out.push_back(call);
    return out;
}

std::vector<double> ScriptedAdNetwork::TimesOf(AdOp op, AdFormat format) const {
    std::vector<double> out;
    for (const AdCall& call : CallsOf(op, format)) out.push_back(call.at);
    return out;
}

void ScriptedAdNetwork::Answer(const AdCall& to, AdAnswerKind kind, std::string message, int code) {
    AdAnswer answer;
    answer.target = to.target;
    answer.kind = kind;
    answer.unit = to.unit;
    answer.message = std::move(message);
    answer.code = code;
    queued_.push_back(std::move(answer));
}

const AdCall* ScriptedAdNetwork::LatestLoad(const std::string& unit) const {
    // Searched from the back so that the newest load wins. The pointer refers into calls_, so it
    // must be used before another Send or ClearCalls.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->op == AdOp::Load && it->unit == unit) return &*it;
    return nullptr;
}

bool ScriptedAdNetwork::Fill(const std::string& unit) {
    const AdCall* load = LatestLoad(unit);
    if (!load) return false;
    Answer(*load, AdAnswerKind::Loaded);
    return true;
}

bool ScriptedAdNetwork::Fail(const std::string& unit, std::string message) {
    const AdCall* load = LatestLoad(unit);
    if (!load) return false;
    // For a placement load, code 4 reads as LoadError::NoFill.
    Answer(*load, AdAnswerKind::FailedToLoad, std::move(message), 4);
    return true;
}

// With rewards 2, a rewarded video gets Opening, Started, Rewarded twice and Closed. With rewards
// 1, a placement gets Opening and a Closed with code 1, which means completed.
bool ScriptedAdNetwork::FinishShow(int rewards) {
    const AdCall* show = nullptr;
    for (auto it = calls_.rbegin(); it != calls_.rend() && !show; ++it)
        if (it->op == AdOp::Show) show = &*it;
    if (!show) return false;
    const AdCall shown = *show;
    Answer(shown, AdAnswerKind::Opening);
    if (shown.format == AdFormat::Placement) {
        Answer(shown, AdAnswerKind::Closed, {}, rewards);
        return true;
    }
    if (shown.format == AdFormat::Rewarded) Answer(shown, AdAnswerKind::Started);
    for (int i = 0; i < rewards; ++i) Answer(shown, AdAnswerKind::Rewarded, "coins", 1);
    Answer(shown, AdAnswerKind::Closed);
    return true;
}

}  // namespace rf
