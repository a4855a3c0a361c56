#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace rf {

class GameManager;

// The level's safety net under its closed edge. The active form that still gets
// below the ground or past the edge (pushed under by a blast, a physics fault) is
// put back, in the same frame, on the last checkpoint it passed through or else on
// the start point nearest to where it began, at rest, with a line in the log.
// Enemies and traffic that get out are taken away without paying points: a pooled
// traffic car goes back to its pool (its spawner brings it again), an enemy robot is
// removed from the count of the living and, once the first wave has come, the game
// manager brings a new one in.
//
// Sits on a level object, so it watches only while that level plays.
class FallRecovery : public Behaviour {
  public:
    Ref<GameManager> manager;
    // Half the play area's width (x) and depth (z).
    glm::vec2 bounds{60.f, 60.f};
    // Below this height a form is out of the world.
    float floor = -3.f;
    // How far past the edge a form may be before it counts as out (the walls' depth).
    float margin = 4.f;
    // Children are the level's start points.
    Ref<Transform> starts;
    struct Zone {
        Ref<Transform> at;
        glm::vec3 halfSize{5.f, 2.f, 5.f};
    };
    std::vector<Zone> checkpoints;

    void Update() override;

    bool IsOut(const glm::vec3& position) const;
    // Where the player comes back now: the last checkpoint passed or the start point.
    glm::vec3 ReturnPoint() const;

  private:
    void Recover(GameObject& player);
    void RemoveStrays();

    Ref<Transform> lastCheckpoint_;
    glm::vec3 start_{0.f};
    bool started_ = false;
    float strayClock_ = 0.f;
    std::vector<GameObject*> found_;  // kept between frames: looking allocates nothing
};

}  // namespace rf
