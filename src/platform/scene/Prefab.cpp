/*
 * Builds copies of a template: the overloads differ only in the placing step they hand to a shared
 * helper, which builds the object, places its root and closes the engine's build.
 */
#include "platform/scene/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace rf {
namespace {

template <typename Place>
GameObject* Make(const Prefab& prefab, Place&& place) {
    if (!prefab) {
        Log::Warning("a copy of an empty template was asked for; nothing was made");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject& root = prefab.build();
    // Placing runs before EndBuild, so the root already has its parent and pose when the build
    // closes.
    place(root);
    engine.EndBuild();
    return &root;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation) {
    return Make(prefab, [&](GameObject& root) {
        root.transform().SetParent(nullptr, true);
        root.transform().SetPositionAndRotation(position, rotation);
    });
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Make(prefab, [&](GameObject& root) { root.transform().SetParent(parent, false); });
}

GameObject* Instantiate(const Prefab& prefab) {
    return Make(prefab, [](GameObject&) {});
}

}  // namespace rf
