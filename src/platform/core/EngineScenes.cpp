// The registry of scenes and their loading, at once or over several frames.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cctype>

namespace rf {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void Engine::RegisterScene(std::string name, int buildIndex, std::function<void()> build) {
    sceneEntries_.push_back(SceneEntry{std::move(name), buildIndex, std::move(build)});
}

const SceneEntry* Engine::FindScene(std::string_view name) const {
    for (const auto& entry : sceneEntries_)
        if (SameName(entry.name, name)) return &entry;
    return nullptr;
}

const SceneEntry* Engine::FindScene(int buildIndex) const {
    for (const auto& entry : sceneEntries_)
        if (entry.buildIndex == buildIndex) return &entry;
    return nullptr;
}

bool Engine::LoadSceneNow(const SceneEntry& entry) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->entry = &entry;
    pendingLoad_->state = std::make_shared<AsyncState>();
    pendingLoad_->async = false;
    AdvanceLoad();
    return true;
}

AsyncOperation Engine::RequestLoad(const SceneEntry* entry, bool async, std::string_view asked) {
    auto state = std::make_shared<AsyncState>();
    if (!entry) {
        Log::Error("scene \"{}\" is not in the build; staying in \"{}\"", asked,
                   activeScene_->name());
        state->failed = true;
        state->isDone = true;  // done at once, so whatever waits for it goes on
        return AsyncOperation(state);
    }
    if (pendingLoad_) {
        Log::Warning("scene \"{}\" asked for while \"{}\" is loading; the later request wins",
                     entry->name, pendingLoad_->entry->name);
        // The replaced load completes as failed: its waiting routines resume.
        pendingLoad_->state->failed = true;
        pendingLoad_->state->isDone = true;
    }
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->entry = entry;
    pendingLoad_->state = state;
    pendingLoad_->async = async;
    return AsyncOperation(state);
}

// Runs at the end of a frame. A plain load finishes in one go; an async load
// builds in one frame, lets the scene's systems work a slice per frame (the navmesh
// build drives the progress), and replaces the scene when activation is allowed.
void Engine::AdvanceLoad() {
    while (pendingLoad_) {
        PendingLoad& load = *pendingLoad_;
        if (load.stage == 0) {
            load.staging = std::make_unique<Scene>(load.entry->name, load.entry->buildIndex);
            BeginBuild(load.staging.get());
            load.entry->build();
            load.built = std::move(builds_.back().objects);
            builds_.pop_back();
            load.stage = 1;
            load.state->progress = 0.3f;
            if (load.async) return;
        }
        if (load.stage == 1) {
            float least = 1.f;
            for (auto& system : load.staging->systems_) least = std::min(least, system->LoadStep());
            load.state->progress = 0.3f + 0.6f * least;
            if (least >= 1.f) load.stage = 2;
            if (load.async && load.stage != 2) return;
            if (!load.async) continue;
        }
        if (load.stage == 2) {
            load.state->progress = 0.9f;
            if (load.async && !load.state->allowSceneActivation) return;
            ActivateLoaded();
            return;  // a load asked for while the new scene woke waits for the next frame
        }
    }
}

void Engine::ActivateLoaded() {
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
    std::unique_ptr<Scene> old = std::exchange(activeScene_, std::move(load->staging));
    UnloadScene(std::move(old));
    load->state->progress = 1.f;
    load->state->isDone = true;
    Wake(load->built);
}

}  // namespace rf
