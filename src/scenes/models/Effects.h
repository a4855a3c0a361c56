#pragma once

namespace rf {

class GameObject;
class ParticleSystem;
class Transform;

// The looks of the game's effects, each a particle system of its own kind: fire
// (a steady flame), blast (one burst of fire and debris), smoke, trail (behind a
// missile), aura (a glow around a powered robot), leaves (the tree form's power),
// sparks (hits), the dragon's breath and the fire emitter's flame (a long jet).
enum class EffectKind { Fire, Blast, Smoke, Trail, Aura, Leaves, Sparks, DragonBreath, Flame };

// Sets the emission, life, speed, size and colours of `fx` for the kind; looping
// kinds loop, bursts play once. Leaves playOnAwake as it was.
void ConfigureEffect(ParticleSystem& fx, EffectKind kind);

// An object named `name` under `parent` carrying that effect; it plays when shown if
// `playOnAwake`.
GameObject& BuildEffect(Transform* parent, const char* name, EffectKind kind,
                        bool playOnAwake = true);

}  // namespace rf
