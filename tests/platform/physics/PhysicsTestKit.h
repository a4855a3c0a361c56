/*
 * Builds simple physics objects and records the contact calls they receive as text that tests can
 * compare. Box and Ball create the objects, a ContactSpy added to one appends its calls to a
 * journal, and Count tallies entries by their beginning. The test owns the journal and must keep
 * it alive as long as the spies, which hold only a pointer.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace rf::test {

// Notes every contact call as "Receiver:Call:Other" in a shared journal, and keeps the
// last collision it was given.
class ContactSpy : public Component {
public:
    explicit ContactSpy(std::vector<std::string>* journal) : journal_(journal) {}

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(Collision& c) override { Hit("CollisionEnter", c); }
    void OnCollisionStay(Collision& c) override { Hit("CollisionStay", c); }
    void OnCollisionExit(Collision& c) override { Hit("CollisionExit", c); }

    // Replaced by every collision call, exits included; trigger calls leave it alone.
    Collision last;
    // Gains one value for each collision enter, in order.
    std::vector<float> enterSpeeds;

private:
    void Note(const char* call, Collider& other) {
        journal_->push_back(gameObject().name + ":" + call + ":" + other.gameObject().name);
    }
    void Hit(const char* call, Collision& c) {
        Note(call, *c.collider);
        last = c;
        // The std::string makes this compare text; two const char pointers would compare
        // addresses.
        if (std::string(call) == "CollisionEnter") enterSpeeds.push_back(c.relativeVelocityMagnitude());
    }
    std::vector<std::string>* journal_;
};

inline GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                       bool trigger = false) {
    // Gets no Rigidbody, so the box is static unless the caller adds one.
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
}

inline GameObject& Ball(const std::string& name, glm::vec3 position, float radius = 0.5f,
                        bool gravity = false) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    // Always has a body; with gravity off it stays put or keeps the velocity it is given.
    o.AddComponent<Rigidbody>().SetUseGravity(gravity);
    return o;
}

// Journal entries whose receiver and call match, e.g. Count(log, "Zone:TriggerStay").
inline int Count(const std::vector<std::string>& journal, const std::string& prefix) {
    int n = 0;
    // rfind from position 0 matches only at the start of a line, so "Ground:" doesn't count
    // "Ball:CollisionEnter:Ground".
    for (const auto& line : journal)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace rf::test
