#pragma once

namespace rf {

class GameObject;

// A thing that fell out of the world, seen from the enemies: a living enemy robot is
// counted dead so that it earns no points. Given to the level as
// LevelHooks::claimFallenEnemy.
class FallenEnemy {
public:
    // True when `fallen` was a living enemy robot, now marked dead.
    static bool Claim(GameObject& fallen);
};

}  // namespace rf
