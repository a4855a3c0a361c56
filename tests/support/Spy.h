/*
 * Lets a test check the order of lifecycle calls across components that append to one journal.
 * Each hook notes itself before running the test's callback, so entries the callback causes come
 * after the hook's own. Per-frame hooks stay out of the journal unless recordUpdates is set,
 * though Update and FixedUpdate still count.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace rf::test {

// Records every lifecycle call it gets, as "name:Hook", into a shared journal.
class Spy : public Behaviour {
public:
    explicit Spy(std::vector<std::string>* journal, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}

    bool disableInAwake = false;
    std::function<void(Spy&)> onAwake, onStart, onUpdate, onEnable;

    void Awake() override {
        Note("Awake");
        if (disableInAwake) SetEnabled(false);
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (recordUpdates) Note("Update");
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override {
        if (recordUpdates) Note("FixedUpdate");
        ++fixedUpdates;
    }
    void LateUpdate() override {
        if (recordUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    bool recordUpdates = false;
    int updates = 0;
    int fixedUpdates = 0;

private:
    void Note(const char* hook) {
        // Looked up at each call when there is no label, so renaming the object changes later
        // entries only.
        std::string who = label_.empty() ? gameObject().name : label_;
        journal_->push_back(who + ":" + hook);
    }
    // Not owned: it must outlive the spy, since OnDestroy still writes to it.
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace rf::test
