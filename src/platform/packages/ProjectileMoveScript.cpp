/*
 * Runs one flight per enable: OnEnable resets the state, aims and launches, then either age or a
 * trigger contact ends it. The ended_ flag lets whichever comes first shut out the other. Running
 * out of lifetime despawns quietly, without the hit effect, the sound or the release of trails
 * that End performs.
 */
#include "platform/packages/ProjectileMoveScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/packages/ObjectPooling.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"

namespace rf {

void ProjectileMoveScript::OnEnable() {
    age_ = 0.f;
    ended_ = false;
    if (accuracy < 100.f) {
        const float spread = (100.f - accuracy) / 100.f * maxSpread;
        // Accuracy 80 with maxSpread 10 turns the aim by up to 2 degrees either way on each axis.
        // It comes before the muzzle effect and the launch velocity, so both follow the turned
        // aim.
        transform().Rotate({Random::Range(-spread, spread), Random::Range(-spread, spread), 0.f});
    }
    if (muzzlePrefab) Spawn(muzzlePrefab, transform().position(), transform().rotation());
    if (shotSFX)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(shotSFX);
    // A dynamic body flies by its velocity (a launcher may set another right after).
    if (auto* body = GetComponent<Rigidbody>(); body && !body->isKinematic())
        body->SetVelocity(transform().forward() * speed);
}

void ProjectileMoveScript::FixedUpdate() {
    if (ended_) return;
    age_ += Time::deltaTime();
    if (age_ >= lifetime) {
        ended_ = true;
        Despawn(gameObject());
        return;
    }
    auto* body = GetComponent<Rigidbody>();
    // A dynamic body is already carried by its velocity; moving it here too would double its
    // speed.
    if (!body || body->isKinematic())
        transform().SetPosition(transform().position() + transform().forward() * speed * Time::deltaTime());
}

void ProjectileMoveScript::OnTriggerEnter(Collider& other) {
    if (ended_) return;
    OnContact(other);
    if (other.gameObject().CompareTag("Bullet")) return;
    End(transform().position());
}

void ProjectileMoveScript::End(const glm::vec3& point) {
    // Set first, so a second contact before the removal takes effect cannot spawn another hit
    // effect.
    ended_ = true;
    if (hitPrefab) Spawn(hitPrefab, point, transform().rotation());
    if (hitSFX)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(hitSFX);
    for (const Ref<GameObject>& trail : trails) {
        if (!trail) continue;
        trail->transform().SetParent(nullptr, true);
        Destroy(trail.Get(), trailFade);
    }
    trails.clear();
    Despawn(gameObject());
}

}  // namespace rf
