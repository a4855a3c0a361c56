#pragma once

#include "forms/EnemyDamage.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace rf::test {

// What reached an enemy through the forms' damage routes: "robot:<name>:<amount>"
// for an enemy robot's health, "receiver:<name>:<amount>" for a weapon-hit receiver.
// Objects named with "Robot" carry a robot health, objects named with "Receiver" a
// receiver (both when named with both).
struct DamageJournal {
    std::vector<std::string> lines;

    void Wire() {
        EnemyDamage::Wire(
            [this](GameObject& target, float damage) {
                if (target.name.find("Robot") == std::string::npos) return false;
                lines.push_back("robot:" + target.name + ":" + std::to_string(static_cast<int>(damage)));
                return true;
            },
            [this](GameObject& target, int damage) {
                if (target.name.find("Receiver") == std::string::npos) return false;
                lines.push_back("receiver:" + target.name + ":" + std::to_string(damage));
                return true;
            });
    }
};

// A static ground slab whose top is at y = 0.
inline GameObject& Ground(float size = 200.f) {
    GameObject& ground = GameObject::Create("Ground");
    auto& box = ground.AddComponent<BoxCollider>();
    box.SetCenter({0, -0.5f, 0});
    box.SetSize({size, 1, size});
    return ground;
}

// A target standing at `at`, tagged, with a box collider (a kinematic body, as
// enemies walked by the navigation are).
inline GameObject& Target(const std::string& name, const std::string& tag, glm::vec3 at) {
    GameObject& target = GameObject::Create(name);
    target.tag = tag;
    target.transform().SetPosition(at);
    target.AddComponent<Rigidbody>().SetIsKinematic(true);
    target.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    return target;
}

}  // namespace rf::test
