/*
 * Imitates an ad network by scheduling timed answers to each call and opening an AdPanel for each
 * accepted show. Send works out the answers at once, but they wait in the due_ heap until a
 * Collect whose time has reached them. Closing the panel feeds a made-up Close call through the
 * same Answer function, so the end of a show takes the same path as its start.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include "platform/ads/AdNetworks.h"
#include "platform/core/Clock.h"

#include <algorithm>

namespace rf {
namespace {

bool Fails(const std::vector<std::string>& failing, const std::string& unit) {
    return std::find(failing.begin(), failing.end(), unit) != failing.end();
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetwork network, SimulatedNetworkSettings settings,
                                       std::uint64_t seed)
    : network_(network), settings_(std::move(settings)), random_(seed) {}

// The panel goes first, while the other members still exist, because its callback refers to this
// object.
SimulatedAdNetwork::~SimulatedAdNetwork() { panel_.reset(); }

void SimulatedAdNetwork::Send(const AdCall& call) {
    // One ad at a time: a show while another is on screen is refused.
    const bool refused = call.op == AdOp::Show && panel_ && panel_->IsOpen();
    if (call.op == AdOp::Show && !refused) {
        const bool selfClosing = AdNetworks::Current().selfClosingShows();
        // The callback copies the call, since the caller's reference is gone by the time the panel
        // closes and the closing answers need its target and unit.
        panel_ = std::make_unique<AdPanel>(call.format, settings_.showSeconds, selfClosing,
                                           [this, call](bool completed) { OnPanelClosed(call, completed); });
    }
    Answer(call, refused);
}

// The panel is not released here, because this runs inside the panel's own code; Collect does that
// once Tick has returned.
void SimulatedAdNetwork::OnPanelClosed(const AdCall& shown, bool completed) {
    AdCall closed = shown;
    closed.op = AdOp::Close;
    closed.completed = completed;
    closed.at = now_;
    Answer(closed, false);
}

void SimulatedAdNetwork::Collect(double now, std::vector<AdAnswer>& out) {
    // Set before Tick, so that a panel closing itself now stamps its answers with this frame's
    // time and the loop below delivers them in this same Collect.
    now_ = now;
    if (panel_) {
        panel_->Tick(now);
        if (!panel_->IsOpen()) panel_.reset();
    }
    while (!due_.empty() && due_.front().at <= now + kTimeSlack) {
        // pop_heap moves the earliest entry to the back, where it can be moved out and removed. It
        // must use the same comparator as push_heap in Schedule.
        std::pop_heap(due_.begin(), due_.end(), Later{});
        out.push_back(std::move(due_.back().answer));
        due_.pop_back();
    }
}

// Opening and Started of one show have the same time, so the running number is what records which
// was scheduled first.
void SimulatedAdNetwork::Schedule(double at, AdAnswer answer) {
    due_.push_back(Due{at, order_++, std::move(answer)});
    std::push_heap(due_.begin(), due_.end(), Later{});
}

void SimulatedAdNetwork::Answer(const AdCall& call, bool refused) {
    // With a latency of 0.5, a load sent at 10.0 is answered by the first Collect at about 10.5 or
    // later. Show and close answers skip this delay.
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
            // The draw lies in [0, 1), so a fillRate of 0 never fills and 1 fills every unit not
            // listed as failing. A listed unit is settled before the draw and leaves the random
            // sequence untouched.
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
            if (refused) {
                answer.kind = AdAnswerKind::ShowFailed;
                answer.code = 6;  // already showing
                answer.message = "Another ad is on screen";
                Schedule(call.at, answer);
                break;
            }
            answer.kind = AdAnswerKind::Opening;
            Schedule(call.at, answer);
            if (call.format == AdFormat::Rewarded) {
                // Schedule takes its answer by value, so the same variable can be changed and
                // scheduled again.
                answer.kind = AdAnswerKind::Started;
                Schedule(call.at, answer);
            }
            break;
        case AdOp::Close:
            if (network_ == AdNetwork::Nexad) {
                // The reward is scheduled ahead of Closed and only for a video watched to its end;
                // a skipped one gets Closed alone.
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
        // These get no answer; BannerView updates its own flags for Hide and Destroy.
        case AdOp::CreateBanner:
        case AdOp::Hide:
        case AdOp::Destroy:
            break;
    }
}

}  // namespace rf
