#pragma once

#include "platform/core/Handle.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rf {

// An event of an ad SDK object, raised on the game's main thread. Each handler is
// tied to an owner: once the owner has gone (a scene object destroyed while an ad
// was still loading) the handler is skipped and dropped, so a late event never
// reaches freed memory. A scene object is named by its handle (Handle.h), the engine's
// one liveness mechanism; an SDK-side object the subscriber shares (a callback
// handler held by its ad record) by a weak pointer. Handlers run in the order they
// subscribed; the list is copied first, so a handler may subscribe more.
template <typename... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(ObjectHandle owner, Handler handler) {
        handlers_.push_back({{}, owner, std::move(handler)});
    }
    void Subscribe(std::weak_ptr<const void> owner, Handler handler) {
        handlers_.push_back({std::move(owner), {}, std::move(handler)});
    }

    void Invoke(Args... args) {
        std::erase_if(handlers_, [](const Entry& e) { return !e.Alive(); });
        const std::vector<Entry> copy = handlers_;
        for (const Entry& e : copy) {
            if (e.object.generation != 0) {
                if (HandleTable::Alive(e.object)) e.handler(args...);
            } else if (auto alive = e.owner.lock()) {
                e.handler(args...);
            }
        }
    }

    size_t subscriberCount() const {
        size_t n = 0;
        for (const Entry& e : handlers_) n += e.Alive() ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        ObjectHandle object;
        Handler handler;
        bool Alive() const {
            return object.generation != 0 ? HandleTable::Alive(object) : !owner.expired();
        }
    };
    std::vector<Entry> handlers_;
};

}  // namespace rf
