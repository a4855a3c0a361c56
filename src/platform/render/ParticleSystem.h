#pragma once

#include "platform/core/ActiveSet.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/PooledAllocator.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rf {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
};

// A system's live particles, in the engine's pooled blocks: an effect made and ended
// every shot takes its list without calling malloc.
using ParticleList = std::vector<Particle, PooledAllocator<Particle>>;

// The cap on live particles of all systems of one engine together. A system that
// would pass it emits nothing until others have died down, so a burst of blasts
// costs a bounded amount of drawing however many go off at once.
class ParticleBudget : public EngineModule {
public:
    static constexpr int kDefaultCap = 6000;
    static ParticleBudget& Get();

    int cap = kDefaultCap;
    int live = 0;
    long long systemsMade = 0;
};

// An effect: while it plays it emits particles (rateOverTime a second, and `burst`
// at once when a play begins) from its object along its local `direction` within a
// cone of `spread` (0 a straight jet, 1 a half sphere). Each particle lives
// `startLifetime` seconds, moves at `startSpeed` under `gravity`, and blends its size
// and colour from start to end over its life. The simulation runs in the engine's
// frame on game time (Update), so a paused game holds every flame where it is; the
// renderer only draws what is there.
//
// A play lasts `duration` seconds of game time unless it loops; when it ends (or is
// stopped) nothing more is emitted and the live particles fade out on their own.
// Deactivating the object stops it and clears its particles; with playOnAwake it
// plays whenever it becomes enabled. Each system draws from its own generator, so
// effects never shift the game's seeded random draws.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    float duration = 1.f;
    bool loop = false;

    float rateOverTime = 0.f;
    int burst = 0;
    int maxParticles = 100;  // of this system
    float startLifetime = 1.f;
    float startSpeed = 2.f;
    float gravity = 0.f;  // metres per second squared, downwards
    glm::vec3 direction{0.f, 1.f, 0.f};
    float spread = 0.3f;
    float startSize = 0.5f;
    float endSize = 0.2f;
    glm::vec4 startColor{1.f, 0.85f, 0.4f, 1.f};
    glm::vec4 endColor{1.f, 0.25f, 0.05f, 0.f};

    bool isPlaying() const;
    void Play();
    void Stop();
    // Takes every live particle away at once.
    void Clear();
    // Seconds of game time since the current play began (0 when not playing).
    float time() const;
    int playCount() const { return playCount_; }

    const ParticleList& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // A particle's size and colour at its age.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

    // Moves the simulation on by `seconds`: ages and moves the particles, and emits
    // what the play asks for. Update calls it with the frame's game time.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    // Also before a destruction: the particles go back to the budget.
    void OnDisable() override;
    void Update() override;

private:
    void Emit(int count);
    float Draw01();

    ActiveSlot drawSlot_;  // in the renderer's list while active and enabled
    bool playing_ = false;
    double startTime_ = 0.0;
    int playCount_ = 0;
    float owed_ = 0.f;  // fraction of a particle carried to the next frame
    int burstDue_ = 0;
    std::uint32_t seed_ = 0x9e3779b9u;
    ParticleList particles_;
};

}  // namespace rf
