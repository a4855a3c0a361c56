#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

namespace rf {

class GameObject;
class Transform;

// A template object: a function that builds a fresh copy and returns its root.
// Empty prefabs stand for a missing template in the scene data.
struct Prefab {
    std::string name;
    std::function<GameObject&()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds a copy at a position and rotation; it wakes and enables inside the call
// and starts before its first Update. An empty prefab logs and gives none.
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation);
// Builds a copy under a parent, keeping the prefab's own local layout.
GameObject* Instantiate(const Prefab& prefab, Transform* parent);
GameObject* Instantiate(const Prefab& prefab);

}  // namespace rf
