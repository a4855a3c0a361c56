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
    const std::uint64_t key = Key(lo, hi);
    auto [it, added] = currentIndex_.try_emplace(key, current_.size());
    if (added) {
        Touching t;
        t.idA = lo;
        t.idB = hi;
        t.a = swapped ? &c1 : &c0;
        t.b = swapped ? &c0 : &c1;
        t.trigger = trigger;
        current_.push_back(std::move(t));
    }
    return current_[it->second];
}

std::vector<ContactEvent> ContactTracker::FinishStep() {
    std::vector<ContactEvent> events = std::move(forgotten_);
    forgotten_.clear();

    std::sort(current_.begin(), current_.end(), [](const Touching& x, const Touching& y) {
        return Key(x.idA, x.idB) < Key(y.idA, y.idB);
    });
    std::vector<ContactEvent> paired;
    paired.reserve(current_.size());
    for (Touching& t : current_) {
        const std::uint64_t key = Key(t.idA, t.idB);
        auto [it, added] = live_.try_emplace(key, Live{t.idA, t.idB, t.a, t.b, t.trigger, step_});
        if (!added && it->second.trigger != t.trigger) {
            // A collider turned into a trigger (or back) while touching: the old kind
            // of contact ends and the new one begins.
            ContactEvent end;
            end.phase = ContactPhase::Exit;
            end.trigger = it->second.trigger;
            end.a = it->second.a;
            end.b = it->second.b;
            paired.push_back(std::move(end));
            it->second.trigger = t.trigger;
            added = true;
        }
        it->second.step = step_;
        ContactEvent e;
        e.phase = added ? ContactPhase::Enter : ContactPhase::Stay;
        e.trigger = t.trigger;
        e.a = t.a;
        e.b = t.b;
        e.contacts = std::move(t.contacts);
        e.relativeVelocity = t.relativeVelocity;
        paired.push_back(std::move(e));
    }
    std::vector<std::pair<std::uint64_t, ContactEvent>> ended;
    for (auto it = live_.begin(); it != live_.end();) {
        if (it->second.step != step_) {
            ended.emplace_back(it->first, ExitOf(it->second));
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    // The live table is unordered; exits are put in pair order like the rest.
    std::sort(ended.begin(), ended.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, e] : ended) paired.push_back(std::move(e));

    events.insert(events.end(), std::make_move_iterator(paired.begin()),
                  std::make_move_iterator(paired.end()));
    current_.clear();
    currentIndex_.clear();
    ++step_;
    return events;
}

void ContactTracker::Forget(std::uint32_t id) {
    std::vector<std::pair<std::uint64_t, ContactEvent>> ended;
    for (auto it = live_.begin(); it != live_.end();) {
        const Live& l = it->second;
        if (l.idA == id || l.idB == id) {
            ContactEvent e = ExitOf(l);
            e.aLeft = l.idA == id;
            e.bLeft = l.idB == id;
            ended.emplace_back(it->first, std::move(e));
            it = live_.erase(it);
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

void DeliverSide(const ContactEvent& e, Collider& self, Collider& other, bool selfIsA) {
    Collision collision;
    if (!e.trigger) {
        collision.collider = &other;
        collision.gameObject = &other.gameObject();
        collision.rigidbody = other.attachedRigidbody();
        collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        collision.contacts = e.contacts;
        if (!selfIsA)
            for (ContactPoint& p : collision.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
    }
    GameObject& own = self.gameObject();
    CallEach(own, e, other, &collision);
    if (Rigidbody* body = self.attachedRigidbody()) {
        GameObject& bodyObject = body->gameObject();
        if (&bodyObject != &own) CallEach(bodyObject, e, other, &collision);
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
