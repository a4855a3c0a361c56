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

// Gives an effect object made as a stand-in solid with a particle system the look of
// its kind, chosen by its name (fire, flame, breath, aura, spin, leaves, shield,
// stomp, lightning, trail, sparks, smoke): its particles are configured and its
// solid hidden. Its playing and looping are left as they are. An unknown name keeps
// the solid.
void DressEffect(GameObject& effect);

// An object named `name` under `parent` carrying that effect; it plays when shown if
// `playOnAwake`.
GameObject& BuildEffect(Transform* parent, const char* name, EffectKind kind,
                        bool playOnAwake = true);

}  // namespace rf
