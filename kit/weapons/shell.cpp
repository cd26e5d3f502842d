#include "kit/weapons/shell.h"

#include "engine/core/runtime.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "kit/utils/audio.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/level_cache.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/projectile.h"

namespace Tarrow {

namespace {

// The ejection force is shelloutForce give or take this share, scaled down by kForceScale.
constexpr float kForceSpread = 0.25f;
constexpr float kForceScale = 45;
// The shell hops up and spins about the vertical as it leaves; the ejection impulse comes on top.
constexpr engine::Vec3 kLeavingVelocity{0, 2.5f, 0};
// Spin limits (radians a second) and torque strengths when leaving and after a hard contact.
constexpr float kLeavingSpinMin = 26, kLeavingSpinMax = 38;
constexpr float kLeavingTorqueMin = -0.25f, kLeavingTorqueMax = 0.4f;
constexpr float kBounceSpinMin = 12, kBounceSpinMax = 18;
constexpr float kBounceTorqueMin = -0.35f, kBounceTorqueMax = 0.5f;
// Softer contacts make no sound.
constexpr float kHitSoundSpeed = 0.5f;
// How long a shell without collider sinks before it goes.
constexpr float kSinkSeconds = 0.32f;

}  // namespace

void Shell::Describe(engine::ClassBuilder<Shell>& c) {
    c.Field("lifetime", &Shell::lifetime).Field("hitSFX", &Shell::hitSFX);
}
ENGINE_REGISTER_CLASS(Shell);

void Shell::SpawnFromWeapon(const Firearms& weapon) {
    const Projectile* projectile = weapon.currentSlot().projectileObject.Get();
    const Shell* original = projectile ? projectile->shellObject.Get() : nullptr;
    if (!original) return;
    const engine::Transform* outer = weapon.shellOuter.Get();
    if (!outer) {
        weapon.GetRuntime().GetLog().Error("ERROR: Shell Outer is not setup! Error in: " +
                                           weapon.GetObject().Name());
        return;
    }
    engine::Random& random = weapon.GetRuntime().GetRandom();
    Shell& copy = ComponentExtensions::SpawnCopy(*original, outer->Position(), random.Rotation());
    const float force = weapon.shelloutForce;
    const engine::Vec3 outForce =
        outer->Forward() * random.Range((1 - kForceSpread) * force, (1 + kForceSpread) * force) / kForceScale;
    copy.Configure(outForce);
}

void Shell::Configure(engine::Vec3 outForce) {
    LevelCache::MoveToCache(*this);
    m_Audio = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = m_Audio.Get()) Utils::Audio::SetupForSFX(*source);
    m_Rigidbody = GetComponent<engine::RigidBody>();
    if (engine::RigidBody* body = m_Rigidbody.Get()) {
        engine::Random& random = GetRuntime().GetRandom();
        body->AddForce(outForce, engine::ForceMode::Impulse);
        body->maxAngularVelocity = random.Range(kLeavingSpinMin, kLeavingSpinMax);
        // A fresh copy is at rest, so its leaving spin and velocity are given as changes: like the
        // impulse they then act at the next step, after the constraints cleared below (a velocity
        // set now would be lost on the template's frozen axes).
        body->AddTorque(kLeavingVelocity, engine::ForceMode::VelocityChange);
        body->AddForce(kLeavingVelocity, engine::ForceMode::VelocityChange);
        body->constraints = engine::kFreezeNone;
        AddRandomTorque(random.Range(kLeavingTorqueMin, kLeavingTorqueMax));
    }
    StartRoutine(LifeTime());
}

void Shell::AddRandomTorque(float strength) {
    engine::RigidBody* body = m_Rigidbody.Get();
    if (!body) return;
    engine::Random& random = GetRuntime().GetRandom();
    const bool reversed = random.Value() <= 0.5f;
    const engine::Vec3 torque = engine::math::EulerAngles(random.Rotation()) * strength;
    body->AddRelativeTorque(reversed ? -torque : torque);
}

engine::Routine Shell::LifeTime() {
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    while (elapsed < lifetime) {
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    GetRuntime().Destroy(GetObject(), kSinkSeconds);
}

void Shell::CollisionStart(const engine::Collision& collision) {
    if (collision.RelativeSpeed() < kHitSoundSpeed) return;
    engine::Random& random = GetRuntime().GetRandom();
    const float spinLimit = random.Range(kBounceSpinMin, kBounceSpinMax);
    if (engine::RigidBody* body = m_Rigidbody.Get()) body->maxAngularVelocity = spinLimit;
    AddRandomTorque(random.Range(kBounceTorqueMin, kBounceTorqueMax));
    if (engine::AudioSource* source = m_Audio.Get()) {
        source->pitch = GetRuntime().GetTime().timeScale;
        source->PlayOnce(hitSFX);
    }
}

}  // namespace Tarrow
