#pragma once

#include "platform/core/Component.h"
#include "platform/device/DeviceClock.h"

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rf {

// The daily reward's clock and its single-instance rule. The clock runs on real time:
// each frame adds the frame's unscaled length, and coming back from the background
// reads the device clock again, so a pause or a time scale of 0 never holds it.
//
// The object keeps itself alive across scene loads (while `isSingleton`); a copy that
// a later load of its scene brings along finds the first one registered and removes
// itself, so there is one clock and one state for the whole run.
class DailyRewardsCore : public Behaviour {
public:
    // A notification the daily-reward window listens to while it is enabled. Listeners
    // run in the order they subscribed; the list is copied before it runs, so a listener
    // may unsubscribe.
    template <typename... Args>
    class Notification {
    public:
        int Subscribe(std::function<void(Args...)> listener) {
            listeners_.emplace_back(++lastId_, std::move(listener));
            return lastId_;
        }
        void Unsubscribe(int id) {
            std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
        }
        void Raise(Args... args) const {
            const auto copy = listeners_;
            for (const auto& [id, listener] : copy) listener(args...);
        }
        size_t listenerCount() const { return listeners_.size(); }

    private:
        std::vector<std::pair<int, std::function<void(Args...)>>> listeners_;
        int lastId_ = 0;
    };

    using Span = std::chrono::duration<double>;  // seconds, fractional

    static inline Ref<DailyRewardsCore> _instance;

    bool isSingleton = true;
    // Handed to the initialization notification; the clock never sets them.
    std::string errorMessage;
    bool isErrorConnect = false;
    LocalDateTime now;
    Notification<bool, std::string> onInitialize;
    bool isInitialized = false;

    void Awake() override;

    // Adds the real time of this frame to the clock (the window calls it every frame).
    void TickTime();
    // The span's hours component (0 to 23), minutes and seconds as "hh:mm:ss".
    static std::string GetFormattedTime(Span span);

    // Whether this object is the one registered (a removed copy does nothing).
    bool IsRegistered() const;
};

}  // namespace rf
