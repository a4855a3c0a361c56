#pragma once

#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "level/GameManager.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/GameScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rf::test {

// The real level scene with enemies placed by hand. The level waits for its objective
// panel, so no enemy comes unless a test brings it. The player's robot gets a body and
// a capsule when it has none, as its controller would give it.
class EnemyTest : public ::testing::Test {
protected:
    TestWorld world;

    KeyValueStore& store() { return world.engine().store(); }
    GameManager& manager() { return *GameManager::instance; }
    UIManager& ui() { return *UIManager::instance; }

    void LoadLevel() {
        RegisterGameScenes(world.engine());
        ASSERT_TRUE(world.engine().LoadSceneNow(*world.engine().FindScene("GamePlay")));
        world.Step(0.02f);
        GameObject& robot = Player();
        if (!robot.GetComponent<Collider>()) {
            robot.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& capsule = robot.AddComponent<CapsuleCollider>();
            capsule.SetCenter({0, 1.3f, 0});
            capsule.SetHeight(2.6f);
            capsule.SetRadius(0.6f);
        }
        PlacePlayer({0, 0, 0});
    }

    GameObject& Player() { return *manager().RobotPlayer; }
    Collider& PlayerCollider() { return *Player().GetComponent<Collider>(); }
    void PlacePlayer(glm::vec3 at) { Player().transform().SetPosition(at); }

    // A copy of the classic set's kind at a place, facing +Z.
    GameObject& SpawnRobot(int kind, glm::vec3 at) {
        GameObject* enemy = Instantiate(manager().enemies.at(static_cast<size_t>(kind)), at,
                                        glm::quat(1, 0, 0, 0));
        EXPECT_NE(enemy, nullptr);
        return *enemy;
    }
    static EnemyRobotShooter& Shooter(GameObject& enemy) { return *enemy.GetComponent<EnemyRobotShooter>(); }
    static EnemyFireGroundedRobot& Health(GameObject& enemy) {
        return *enemy.GetComponent<EnemyFireGroundedRobot>();
    }
    static Animator& Anim(GameObject& enemy) { return *Shooter(enemy).eRM->animator; }

    // Objects of the scene whose name starts with `prefix`, shown ones only.
    static int Count(const std::string& prefix) {
        int n = 0;
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (o->activeInHierarchy() && o->name.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // Enemy robots alive and shown.
    static std::vector<GameObject*> LiveRobots() {
        std::vector<GameObject*> out;
        for (GameObject* o : SceneManager::GetActiveScene().Objects())
            if (auto* h = o->GetComponent<EnemyFireGroundedRobot>(); h && !h->dead && o->activeInHierarchy())
                out.push_back(o);
        return out;
    }
};

}  // namespace rf::test
