/*
 * Runs particle effects on game time: Play arms a burst and restarts the clock, and each Simulate
 * ages and moves the live particles, then emits what the play owes. Emit, Simulate and Clear keep
 * the engine-wide live count in step with each list's size, so code that adds or removes particles
 * must adjust it too. Awake has to seed the generator before OnEnable, which may start a play.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/ComponentPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawRegistry.h"
#include "platform/time/Time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace rf {

ParticleBudget& ParticleBudget::Get() { return Engine::Current().Service<ParticleBudget>(); }

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    // playing_ stays true past the end of a play until the next Simulate, so the clock is checked
    // here as well.
    return loop || Time::timeAsDouble() - startTime_ < duration;
}

// Playing again restarts the clock and the burst but leaves the particles already in flight.
void ParticleSystem::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    startTime_ = Time::timeAsDouble();
    ++playCount_;
    owed_ = 0.f;
    burstDue_ = burst;
}

void ParticleSystem::Stop() {
    playing_ = false;
    burstDue_ = 0;
}

void ParticleSystem::Clear() {
    if (particles_.empty()) return;
    ParticleBudget::Get().live -= particleCount();
    particles_.clear();
}

float ParticleSystem::time() const {
    return isPlaying() ? static_cast<float>(Time::timeAsDouble() - startTime_) : 0.f;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    return startSize + (endSize - startSize) * t;
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    return glm::mix(startColor, endColor, t);
}

// A small generator of its own (xorshift), seeded from the object's id.
float ParticleSystem::Draw01() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits fit a float exactly; both 0 and 1 can come out.
    return static_cast<float>(seed_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleSystem::Emit(int count) {
    ParticleBudget& budget = ParticleBudget::Get();
    const int room = std::min(maxParticles - particleCount(), budget.cap - budget.live);
    // Room is negative when a cap was lowered below what is live. Particles that do not fit are
    // dropped, not owed to a later frame.
    count = std::min(count, std::max(room, 0));
    if (count <= 0) return;
    if (particles_.capacity() == 0) {
        // Room for the whole system at once, as far as one pooled block holds it.
        constexpr int kPooled = static_cast<int>(ComponentPool::kLargestShared / sizeof(Particle));
        particles_.reserve(static_cast<size_t>(std::max(std::min(maxParticles, kPooled), count)));
    }
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    glm::vec3 axis = t.TransformDirection(direction);
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0.f, 1.f, 0.f);
    // Two directions across the axis, to lean each particle within the cone.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // A nearly vertical axis crossed with Y would give almost zero length, so X is used there.
    const glm::vec3 across = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 across2 = glm::cross(axis, across);
    for (int i = 0; i < count; ++i) {
        const float angle = Draw01() * glm::two_pi<float>();
        // The square root keeps the draws from crowding around the axis.
        const float lean = std::sqrt(Draw01()) * std::clamp(spread, 0.f, 1.f);
        const glm::vec3 dir = glm::normalize(
            axis * (1.f - lean) + (across * std::cos(angle) + across2 * std::sin(angle)) * lean);
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed * (0.75f + 0.5f * Draw01());
        p.lifetime = std::max(startLifetime * (0.8f + 0.4f * Draw01()), 0.01f);
        particles_.push_back(p);
    }
    budget.live += count;
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.f) return;
    const glm::vec3 fall(0.f, -gravity * seconds, 0.f);
    const auto before = particles_.size();
    // Particles that expire go before they are moved; for the others the velocity changes first
    // and the new one moves them.
    std::erase_if(particles_, [&](Particle& p) {
        p.age += seconds;
        if (p.age >= p.lifetime) return true;
        p.velocity += fall;
        p.position += p.velocity * seconds;
        return false;
    });
    ParticleBudget::Get().live -= static_cast<int>(before - particles_.size());
    if (!isPlaying()) {
        // Ends a play whose duration has run out; the particles left still age on later calls.
        playing_ = playing_ && loop;
        return;
    }
    // At 50 a second, a 0.03 s step owes 1.5: one is emitted and 0.5 carried over.
    owed_ += std::max(rateOverTime, 0.f) * seconds;
    int count = static_cast<int>(owed_);
    owed_ -= static_cast<float>(count);
    count += burstDue_;
    burstDue_ = 0;
    Emit(count);
}

void ParticleSystem::Awake() {
    // Systems woken in the same order get the same draws in every run.
    const auto serial = static_cast<std::uint32_t>(++ParticleBudget::Get().systemsMade);
    seed_ = 0x9e3779b9u ^ (serial * 2654435761u);
    // Xorshift never leaves zero, so every draw would be 0.
    if (seed_ == 0) seed_ = 1;
}

void ParticleSystem::OnEnable() {
    DrawRegistry::Get().particles.Add(*this, drawSlot_);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
    drawSlot_.Leave();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace rf
