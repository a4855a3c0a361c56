#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rf {

// An event of an ad SDK object, raised on the game's main thread. Each handler is
// tied to an owner: once the owner has gone (a scene object destroyed while an ad
// was still loading) the handler is skipped and dropped, so a late event never
// reaches freed memory. Handlers run in the order they subscribed; the list is
// copied first, so a handler may subscribe more.
template <typename... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(std::weak_ptr<const void> owner, Handler handler) {
        handlers_.push_back({std::move(owner), std::move(handler)});
    }

    void Invoke(Args... args) {
        std::erase_if(handlers_, [](const Entry& e) { return e.owner.expired(); });
        const std::vector<Entry> copy = handlers_;
        for (const Entry& e : copy)
            if (auto alive = e.owner.lock()) e.handler(args...);
    }

    size_t subscriberCount() const {
        size_t n = 0;
        for (const Entry& e : handlers_) n += e.owner.expired() ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

}  // namespace rf
