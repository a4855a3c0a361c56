#pragma once

// GameObject first: Scene.h needs the complete type for its object list.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <vector>

namespace rf {

class Animator;

// Evaluates the scene's enabled animators once per frame, after every LateUpdate,
// in the order they were enabled.
class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : scene_(scene) {}
    ~AnimationSystem() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t count() const;

    void LateStep(float deltaTime) override;

    // Registers the animator with its scene's system at the start of the next frame.
    // Used when the scene has no system yet, since one must not be made while the
    // engine walks the scene's systems (an object enabled from a contact or an event).
    static void RegisterLater(Animator& animator);

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> batch_;  // LateStep's copy, kept for its buffer
};

}  // namespace rf
