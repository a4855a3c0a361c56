#include "platform/physics/ContactTracker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <utility>

namespace rf {

ContactEvent ContactTracker::ExitOf(const Live& pair) {
    ContactEvent e;
    e.phase = ContactPhase::Exit;
    e.trigger = pair.trigger;
    e.a = pair.a;
    e.b = pair.b;
    return e;
}

ContactTracker::Touching& ContactTracker::Touch(std::uint32_t id0, Collider& c0, std::uint32_t id1,
                                                Collider& c1, bool trigger, bool& swapped) {
    swapped = id1 < id0;
    const std::uint32_t lo = swapped ? id1 : id0;
    const std::uint32_t hi = swapped ? id0 : id1;
    Collider* a = swapped ? &c1 : &c0;
    Collider* b = swapped ? &c0 : &c1;
    const std::uint64_t key = Key(lo, hi);
    auto it = live_.find(key);
    const bool added = it == live_.end();
    if (added) {
        Live fresh{lo, hi, Ref<Collider>(a), Ref<Collider>(b), trigger, step_, 0, true};
        if (spareNodes_.empty()) {
            it = live_.emplace(key, std::move(fresh)).first;
        } else {
            // The entry of a pair that ended earlier: a new pair allocates nothing.
            auto node = std::move(spareNodes_.back());
            spareNodes_.pop_back();
            node.key() = key;
            node.mapped() = std::move(fresh);
            it = live_.insert(std::move(node)).position;
        }
    }
    Live& live = it->second;
    if (!added && live.touchedNow) return current_[live.current];
    if (added || live.seen != step_) ++seenCount_;
    else if (live.held) --heldSeen_;
    if (live.held) {
        live.held = false;
        --heldCount_;
    }
    live.seen = step_;
    live.touchedNow = true;
    live.current = static_cast<std::uint32_t>(currentCount_);
    if (currentCount_ == current_.size()) current_.emplace_back();
    Touching& t = current_[currentCount_++];
    t.idA = lo;
    t.idB = hi;
    t.a = a;
    t.b = b;
    t.trigger = trigger;
    t.contacts.clear();
    t.relativeVelocity = glm::vec3(0.f);
    t.live = &live;
    return t;
}

const std::vector<ContactEvent>& ContactTracker::FinishStep() {
    // Last step's events give their contact lists back for this step's pairs.
    for (ContactEvent& e : events_)
        if (e.contacts.capacity() > 0) {
            e.contacts.clear();
            spare_.push_back(std::move(e.contacts));
        }
    events_.clear();
    for (ContactEvent& e : forgotten_) events_.push_back(std::move(e));
    forgotten_.clear();

    // The pairs come in the order of Bullet's manifolds, which stays the same from
    // step to step while nothing joins or parts: then last step's sorted order serves
    // again. Otherwise they are sorted by the keys themselves (each pair's own).
    bool sameAsLast = touchOrder_.size() == currentCount_;
    for (size_t i = 0; i < currentCount_ && sameAsLast; ++i)
        sameAsLast = touchOrder_[i] == Key(current_[i].idA, current_[i].idB);
    if (!sameAsLast) {
        touchOrder_.clear();
        order_.clear();
        for (size_t i = 0; i < currentCount_; ++i) {
            const std::uint64_t key = Key(current_[i].idA, current_[i].idB);
            touchOrder_.push_back(key);
            order_.emplace_back(key, static_cast<std::uint32_t>(i));
        }
        std::sort(order_.begin(), order_.end());
    }
    for (const auto& [key, index] : order_) {
        Touching& t = current_[index];
        Live& live = *t.live;
        bool enter = live.fresh;
        if (!enter && live.trigger != t.trigger) {
            // A collider turned into a trigger (or back) while touching: the old kind
            // of contact ends and the new one begins.
            events_.push_back(ExitOf(live));
            live.trigger = t.trigger;
            enter = true;
        }
        live.fresh = false;
        live.touchedNow = false;
        ContactEvent& e = events_.emplace_back();
        e.phase = enter ? ContactPhase::Enter : ContactPhase::Stay;
        e.trigger = t.trigger;
        e.a = live.a;
        e.b = live.b;
        e.contacts.swap(t.contacts);
        if (!spare_.empty()) {
            t.contacts = std::move(spare_.back());
            spare_.pop_back();
        }
        e.relativeVelocity = t.relativeVelocity;
    }
    ended_.clear();
    // A pair ends when it was neither reported nor held; the table is looked through
    // only when some pair did end.
    if (seenCount_ + heldCount_ - heldSeen_ != live_.size())
        for (auto it = live_.begin(); it != live_.end();) {
            if (it->second.seen != step_ && !it->second.held) {
                ended_.emplace_back(it->first, ExitOf(it->second));
                it = Recycle(it);
            } else {
                ++it;
            }
        }
    // The live table is unordered; exits are put in pair order like the rest.
    std::sort(ended_.begin(), ended_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, e] : ended_) events_.push_back(std::move(e));

    currentCount_ = 0;
    seenCount_ = 0;
    heldSeen_ = 0;
    ++step_;
    return events_;
}

void ContactTracker::ReleaseHolds() {
    if (heldCount_ == 0) return;
    for (auto& [key, live] : live_) {
        if (!live.held) continue;
        live.held = false;
        if (live.seen == step_) --heldSeen_;
    }
    heldCount_ = 0;
}

ContactTracker::LiveTable::iterator ContactTracker::Recycle(LiveTable::iterator it) {
    auto next = std::next(it);
    spareNodes_.push_back(live_.extract(it));
    Live& old = spareNodes_.back().mapped();
    old.a = Ref<Collider>();
    old.b = Ref<Collider>();
    return next;
}

void ContactTracker::Forget(std::uint32_t id) {
    std::vector<std::pair<std::uint64_t, ContactEvent>>& ended = forgetting_;
    ended.clear();
    for (auto it = live_.begin(); it != live_.end();) {
        const Live& l = it->second;
        if (l.idA == id || l.idB == id) {
            if (l.seen == step_) --seenCount_;
            if (l.held) --heldCount_;
            if (l.held && l.seen == step_) --heldSeen_;
            ContactEvent e = ExitOf(l);
            e.aLeft = l.idA == id;
            e.bLeft = l.idB == id;
            ended.emplace_back(it->first, std::move(e));
            it = Recycle(it);
        } else {
            ++it;
        }
    }
    std::sort(ended.begin(), ended.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, e] : ended) forgotten_.push_back(std::move(e));
}

namespace {

void CallEach(GameObject& receiver, const ContactEvent& e, Collider& other, Collision* collision) {
    if (!receiver.activeInHierarchy()) return;
    // Receivers may add components (the list only grows during a step; destruction
    // waits for the end of the frame), so walk by index.
    const auto& list = receiver.components();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!receiver.activeInHierarchy()) return;
        Component& c = *list[i];
        if (!c.hearsContacts()) continue;
        if (e.trigger) {
            switch (e.phase) {
                case ContactPhase::Enter: c.OnTriggerEnter(other); break;
                case ContactPhase::Stay: c.OnTriggerStay(other); break;
                case ContactPhase::Exit: c.OnTriggerExit(other); break;
            }
        } else {
            switch (e.phase) {
                case ContactPhase::Enter: c.OnCollisionEnter(*collision); break;
                case ContactPhase::Stay: c.OnCollisionStay(*collision); break;
                case ContactPhase::Exit: c.OnCollisionExit(*collision); break;
            }
        }
    }
}

bool AnyoneHears(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const auto& c : o.components())
        if (c->hearsContacts()) return true;
    return false;
}

void DeliverSide(const ContactEvent& e, Collider& self, Collider& other, bool selfIsA) {
    // A side where no component has a contact call costs no collision to make (boxes
    // of a stack, props): a component added by a call can only be added by one that
    // hears, so the side is looked at once.
    GameObject& own = self.gameObject();
    if (!AnyoneHears(own)) {
        Rigidbody* body = self.attachedRigidbody();
        if (!body || &body->gameObject() == &own || !AnyoneHears(body->gameObject())) return;
    }
    // The contact list's storage is kept from call to call: a steady scene's calls
    // allocate nothing.
    static thread_local std::vector<ContactPoint> spare;
    Collision collision;
    if (!e.trigger) {
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        collision.rigidbody = other.attachedRigidbody();
        collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        collision.contacts.swap(spare);
        collision.contacts.assign(e.contacts.begin(), e.contacts.end());
        if (!selfIsA)
            for (ContactPoint& p : collision.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
    }
    CallEach(own, e, other, &collision);
    if (Rigidbody* body = self.attachedRigidbody()) {
        GameObject& bodyObject = body->gameObject();
        if (&bodyObject != &own) CallEach(bodyObject, e, other, &collision);
    }
    if (!e.trigger) {
        collision.contacts.clear();
        spare.swap(collision.contacts);
    }
}

}  // namespace

void ContactTracker::Deliver(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    if (!e.aLeft) DeliverSide(e, *a, *b, true);
    if (!e.bLeft) DeliverSide(e, *b, *a, false);
}

}  // namespace rf
