/*
 * Gives particle systems their look from a fixed set of effect kinds. ConfigureEffect holds the
 * numbers for each kind and is the common step of the other two functions. BuildEffect applies it
 * to a new object whose kind the caller names, while DressEffect works out the kind from an
 * existing object's name and then restores or overrides some of the settings.
 */
#include "scenes/models/Effects.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/models/Palette.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rf {

void ConfigureEffect(ParticleSystem& fx, EffectKind kind) {
    using namespace palette;
    // Shared starting values, so a system configured before does not keep its old burst, gravity
    // or direction. Other fields are written per kind: looping kinds leave `duration` alone, and
    // the burst kinds leave `rateOverTime` alone.
    fx.burst = 0;
    fx.gravity = 0.f;
    fx.direction = {0.f, 1.f, 0.f};
    switch (kind) {
        case EffectKind::Fire:
            fx.loop = true;
            // Rate times lifetime gives the number of particles alive at once, here 40 * 0.8 = 32,
            // which must stay under `maxParticles` for an even flow. Raising either value may mean
            // raising the cap too.
            fx.rateOverTime = 40.f;
            fx.maxParticles = 60;
            fx.startLifetime = 0.8f;
            fx.startSpeed = 2.f;
            fx.spread = 0.25f;
            fx.startSize = 1.f;
            fx.endSize = 0.3f;
            fx.startColor = kFireStart;
            fx.endColor = kFireEnd;
            break;
        case EffectKind::Blast:
            fx.loop = false;
            fx.duration = 0.2f;
            // The whole burst appears at once, so the cap has to hold at least these 70 particles.
            fx.burst = 70;
            fx.maxParticles = 90;
            fx.startLifetime = 0.9f;
            fx.startSpeed = 9.f;
            fx.spread = 1.f;
            fx.gravity = 4.f;
            fx.startSize = 1.6f;
            fx.endSize = 0.4f;
            fx.startColor = {1.f, 0.9f, 0.5f, 1.f};
            fx.endColor = {0.35f, 0.3f, 0.28f, 0.f};
            break;
        case EffectKind::Smoke:
            fx.loop = true;
            fx.rateOverTime = 12.f;
            fx.maxParticles = 40;
            fx.startLifetime = 2.5f;
            fx.startSpeed = 1.2f;
            fx.spread = 0.3f;
            fx.startSize = 0.8f;
            fx.endSize = 2.6f;
            fx.startColor = kSmoke;
            // Alpha falls to zero while the size more than triples, so the smoke thins out instead
            // of vanishing abruptly.
            fx.endColor = {0.45f, 0.45f, 0.48f, 0.f};
            break;
        case EffectKind::Trail:
            fx.loop = true;
            fx.rateOverTime = 50.f;
            fx.maxParticles = 50;
            fx.startLifetime = 0.6f;
            fx.startSpeed = 0.5f;
            fx.direction = {0.f, 0.f, -1.f};
            fx.spread = 0.2f;
            fx.startSize = 0.5f;
            fx.endSize = 1.2f;
            fx.startColor = {1.f, 0.95f, 0.8f, 0.9f};
            fx.endColor = {0.6f, 0.6f, 0.62f, 0.f};
            break;
        case EffectKind::Aura:
            fx.loop = true;
            fx.rateOverTime = 30.f;
            fx.maxParticles = 50;
            fx.startLifetime = 1.f;
            fx.startSpeed = 1.5f;
            fx.spread = 1.f;
            fx.startSize = 0.5f;
            fx.endSize = 0.1f;
            fx.startColor = kMagic;
            fx.endColor = {0.6f, 0.3f, 1.f, 0.f};
            break;
        case EffectKind::Leaves:
            fx.loop = true;
            fx.rateOverTime = 25.f;
            fx.maxParticles = 60;
            fx.startLifetime = 2.f;
            fx.startSpeed = 3.f;
            fx.spread = 1.f;
            fx.gravity = 1.5f;
            fx.startSize = 0.35f;
            fx.endSize = 0.3f;
            fx.startColor = {0.35f, 0.8f, 0.25f, 1.f};
            fx.endColor = {0.75f, 0.6f, 0.15f, 0.f};
            break;
        case EffectKind::Sparks:
            fx.loop = false;
            fx.duration = 0.1f;
            fx.burst = 20;
            fx.maxParticles = 30;
            fx.startLifetime = 0.35f;
            fx.startSpeed = 7.f;
            fx.spread = 1.f;
            fx.gravity = 9.f;
            fx.startSize = 0.15f;
            fx.endSize = 0.05f;
            fx.startColor = {1.f, 0.95f, 0.6f, 1.f};
            fx.endColor = {1.f, 0.5f, 0.1f, 0.f};
            break;
        case EffectKind::DragonBreath:
        case EffectKind::Flame:
            fx.loop = true;
            // The two jets differ only in density: about 42 live particles for the flame and 56
            // for the breath, both well below the cap. At speed 14 for 0.7 s, a particle travels
            // roughly 9.8 units.
            fx.rateOverTime = kind == EffectKind::Flame ? 60.f : 80.f;
            fx.maxParticles = 120;
            fx.startLifetime = 0.7f;
            fx.startSpeed = 14.f;
            fx.direction = {0.f, 0.f, 1.f};
            fx.spread = 0.12f;
            fx.startSize = 0.4f;
            fx.endSize = 2.2f;
            fx.startColor = kFireStart;
            fx.endColor = kFireEnd;
            break;
    }
}

void DressEffect(GameObject& effect) {
    auto* fx = effect.GetComponent<ParticleSystem>();
    if (!fx) return;
    std::string name = effect.name;
    // Lower-casing makes the match ignore case. The cast to unsigned char matters because
    // `std::tolower` is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Look {
        const char* word;
        EffectKind kind;
        glm::vec3 direction;  // along the stand-in's own axis
    };
    // Stand-in jets are cylinders laid along their local Y.
    const Look looks[] = {
        {"flamethrower", EffectKind::Flame, {0, 1, 0}}, {"breath", EffectKind::DragonBreath, {0, 1, 0}},
        {"flame", EffectKind::Flame, {0, 1, 0}},        {"lightning", EffectKind::Sparks, {0, -1, 0}},
        {"stomp", EffectKind::Blast, {0, 1, 0}},        {"blast", EffectKind::Blast, {0, 1, 0}},
        {"explo", EffectKind::Blast, {0, 1, 0}},        {"leaves", EffectKind::Leaves, {0, 1, 0}},
        {"shield", EffectKind::Leaves, {0, 1, 0}},      {"aura", EffectKind::Aura, {0, 1, 0}},
        {"spin", EffectKind::Aura, {0, 1, 0}},          {"fly", EffectKind::Sparks, {0, 0, 1}},
        {"trail", EffectKind::Trail, {0, 0, -1}},       {"smoke", EffectKind::Smoke, {0, 1, 0}},
        {"spark", EffectKind::Sparks, {0, 1, 0}},       {"fire", EffectKind::Fire, {0, 1, 0}},
    };
    // The first word found anywhere in the name wins, so table order decides names that hold
    // several. "FireBreath" matches "breath" before "fire" and becomes a jet, and "SmokeTrail"
    // becomes a trail. A new word must go above any entry that would otherwise catch its names.
    for (const Look& look : looks) {
        if (name.find(look.word) == std::string::npos) continue;
        // Both flags are saved before ConfigureEffect, which overwrites `loop`.
        const bool loop = fx->loop;
        const bool playOnAwake = fx->playOnAwake;
        ConfigureEffect(*fx, look.kind);
        // Looping can be gained but not lost: a blast that was set to loop still loops, and a fire
        // that was not starts to.
        fx->loop = loop || fx->loop;
        fx->playOnAwake = playOnAwake;
        fx->direction = look.direction;
        // The stand-in's scale would stretch nothing: particles are in the world.
        if (fx->loop && fx->rateOverTime <= 0.f) fx->rateOverTime = static_cast<float>(fx->burst) * 2.f;
        // Reached only after a match, so an object with an unknown name stays visible as its
        // solid.
        if (auto* mesh = effect.GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
        return;
    }
}

GameObject& BuildEffect(Transform* parent, const char* name, EffectKind kind, bool playOnAwake) {
    GameObject& object = GameObject::Create(name, parent);
    auto& fx = object.AddComponent<ParticleSystem>();
    fx.playOnAwake = playOnAwake;
    // Does not touch `playOnAwake`, so the value set above survives. Unlike in DressEffect, the
    // kind's own direction stays, and a flame built here shoots along +Z.
    ConfigureEffect(fx, kind);
    return object;
}

}  // namespace rf
