#include "platform/ads/SimulatedAdNetwork.h"

#include "platform/ads/AdNetworks.h"
#include "platform/core/Log.h"
#include "platform/device/Host.h"

#include <algorithm>
#include <chrono>

namespace rf {
namespace {

// A worker that has not caught up within this is stuck; the frame goes on without
// its answers rather than hanging the game.
constexpr auto kCatchUpLimit = std::chrono::seconds(2);
constexpr double kTimeSlack = 1e-6;

bool Fails(const std::vector<std::string>& failing, const std::string& unit) {
    return std::find(failing.begin(), failing.end(), unit) != failing.end();
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetwork network, SimulatedNetworkSettings settings,
                                       std::uint64_t seed)
    : network_(network), settings_(std::move(settings)), random_(seed) {
    // Without threads (a browser page that is not cross-origin isolated) the main
    // thread does the worker's part itself, in Collect, with the same answers.
    if (Host::hasThreads()) worker_ = std::thread([this] { Work(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    panel_.reset();
}

void SimulatedAdNetwork::Send(const AdCall& call) {
    // One ad at a time: a show while another is on screen is refused.
    const bool refused = call.op == AdOp::Show && panel_ && panel_->IsOpen();
    if (call.op == AdOp::Show && !refused) {
        const bool selfClosing = AdNetworks::Current().selfClosingShows();
        panel_ = std::make_unique<AdPanel>(call.format, settings_.showSeconds, selfClosing,
                                           [this, call](bool completed) { OnPanelClosed(call, completed); });
    }
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back({call, refused});
    }
    wake_.notify_one();
}

void SimulatedAdNetwork::OnPanelClosed(const AdCall& shown, bool completed) {
    AdCall closed = shown;
    closed.op = AdOp::Close;
    closed.completed = completed;
    closed.at = now_;
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back({closed, false});
    }
    wake_.notify_one();
}

void SimulatedAdNetwork::Collect(double now, std::vector<AdAnswer>& out) {
    if (panel_) {
        panel_->Tick(now);
        if (!panel_->IsOpen()) panel_.reset();
    }
    std::unique_lock lock(mutex_);
    now_ = now;
    const long long frame = ++frame_;
    if (!worker_.joinable()) {
        ServeOnce();
    } else {
        wake_.notify_one();
        if (!caught_.wait_for(lock, kCatchUpLimit, [&] { return answeredFrame_ >= frame; }))
            Log::Warning("simulated ad network: no answer from its worker this frame");
    }
    for (AdAnswer& answer : outbox_) out.push_back(std::move(answer));
    outbox_.clear();
}

void SimulatedAdNetwork::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !inbox_.empty() || answeredFrame_ < frame_; });
        if (stop_) return;
        if (ServeOnce()) caught_.notify_all();
    }
}

bool SimulatedAdNetwork::ServeOnce() {
    std::vector<Inbound> calls;
    calls.swap(inbox_);
    for (const Inbound& in : calls) Answer(in);
    if (answeredFrame_ >= frame_) return false;
    std::stable_sort(pending_.begin(), pending_.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    auto due = std::find_if(pending_.begin(), pending_.end(),
                            [&](const Due& d) { return d.at > now_ + kTimeSlack; });
    for (auto it = pending_.begin(); it != due; ++it) outbox_.push_back(std::move(it->answer));
    pending_.erase(pending_.begin(), due);
    answeredFrame_ = frame_;
    return true;
}

void SimulatedAdNetwork::Schedule(double at, AdAnswer answer) {
    pending_.push_back(Due{at, order_++, std::move(answer)});
}

void SimulatedAdNetwork::Answer(const Inbound& in) {
    const AdCall& call = in.call;
    const double later = call.at + settings_.latencySeconds;
    AdAnswer answer;
    answer.target = call.target;
    answer.unit = call.unit;
    switch (call.op) {
        case AdOp::Initialize:
            answer.kind = AdAnswerKind::InitComplete;
            Schedule(later, answer);
            break;
        case AdOp::Load: {
            const bool filled = !Fails(settings_.failingIds, call.unit) &&
                                std::uniform_real_distribution<double>(0.0, 1.0)(random_) <
                                    settings_.fillRate;
            if (filled) {
                answer.kind = AdAnswerKind::Loaded;
                answer.message = "Simulated ad for " + call.unit;
            } else {
                answer.kind = AdAnswerKind::FailedToLoad;
                answer.code = 3;  // no fill
                answer.message = Fails(settings_.failingIds, call.unit)
                                     ? "Ad unit " + call.unit + " never fills"
                                     : "No fill";
            }
            Schedule(later, answer);
            break;
        }
        case AdOp::Show:
            if (in.refused) {
                answer.kind = AdAnswerKind::ShowFailed;
                answer.code = 6;  // already showing
                answer.message = "Another ad is on screen";
                Schedule(call.at, answer);
                break;
            }
            answer.kind = AdAnswerKind::Opening;
            Schedule(call.at, answer);
            if (call.format == AdFormat::Rewarded) {
                answer.kind = AdAnswerKind::Started;
                Schedule(call.at, answer);
            }
            break;
        case AdOp::Close:
            if (network_ == AdNetwork::Nexad) {
                if (call.completed && call.format == AdFormat::Rewarded) {
                    answer.kind = AdAnswerKind::Rewarded;
                    answer.message = "coins";
                    answer.code = 1;
                    Schedule(call.at, answer);
                }
                answer.kind = AdAnswerKind::Closed;
                answer.code = 0;
                Schedule(call.at, answer);
            } else {
                answer.kind = AdAnswerKind::Closed;
                answer.code = call.completed ? 1 : 0;  // completed, or skipped
                Schedule(call.at, answer);
            }
            break;
        case AdOp::CreateBanner:
        case AdOp::Hide:
        case AdOp::Destroy:
            break;
    }
}

}  // namespace rf
