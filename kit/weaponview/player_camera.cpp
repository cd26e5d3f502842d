/*
 * Casts a ray along the camera's forward axis on each physics step and keeps the result in static
 * state, so callers can read the aim without holding a camera. UpdateHit repeats the cast on
 * demand, and hitInfo hands out a copy. The same component runs the camera shake, a single named
 * routine fed by ShakeOneShot and Shake, and the death pose. The newest camera created owns the
 * static links, and s_isShaking keeps one blast from restarting another.
 */
#include "kit/weaponview/player_camera.h"

#include <any>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kit/health/damage/damage_settings.h"
#include "kit/health/damage/i_damage_handler.h"
#include "kit/health/player_character.h"
#include "kit/hud/hud_elements.h"

namespace Tarrow {

namespace {

// Callers pass a factor that these strengths multiply: a one-shot intensity of 0.2 becomes 10, a
// blast strength of 0.2 becomes 50. The product is the largest shake amount in either direction.
constexpr float kOneShotDuration = 0.1f;
constexpr float kOneShotStrength = 50;
constexpr float kBlastStrength = 250;
// How far the camera wanders per unit of shake amount, and how it pitches and rolls.
constexpr float kWanderPerAmount = 0.035f;
// Pitch and roll are in degrees per unit of amount, so an amount of 10 aims for -1.5 degrees of
// pitch and 17.5 of roll.
constexpr float kPitchPerAmount = -0.15f;
constexpr float kRollPerAmount = 1.75f;
// The death step's roll, in degrees.
constexpr float kDeathRoll = 64;

}  // namespace

// Strength stays at 1 for the first three quarters of the duration, then falls in a straight line
// to 0. For a duration of 2, elapsed 1.5 gives 1, 1.75 gives 0.5 and 2 gives 0. The duration must
// not be 0; StartShake meets this because its loop does not run then.
float ShakeStrengthLeft(float elapsed, float duration) {
    return 1 - engine::math::Clamp01(4 * elapsed / duration - 3);
}

// A fresh process state has no camera, no hit and no shake.
const bool PlayerCamera::s_resetRegistered = engine::ProcessState::OnReset([] {
    s_instance.Reset();
    s_transform.Reset();
    s_mainCamera.Reset();
    s_audio.Reset();
    ClearHit();
    s_isShaking = false;
});

// StartShaking uses the string "StartShake" to stop and start the routine, so the two places must
// agree.
void PlayerCamera::Describe(engine::ClassBuilder<PlayerCamera>& c) {
    c.Field("hitMask", &PlayerCamera::hitMask)
        .Field("m_secondCamera", &PlayerCamera::m_secondCamera)
        .RoutineEntry("StartShake", &PlayerCamera::StartShake);
}
ENGINE_REGISTER_CLASS(PlayerCamera);

void PlayerCamera::Created() {
    s_instance = this;
    s_transform = &GetTransform();
    s_mainCamera = GetComponent<engine::Camera>();
    s_audio = GetComponentInChildren<engine::AudioSource>(true);
}

void PlayerCamera::Destroyed() {
    // A routine that ends with its camera never reaches the line that lowers the flag, and Shake
    // would then refuse every later blast. A camera that has been replaced leaves the flag alone,
    // as it may belong to the newer one.
    if (s_instance.Get() == this) s_isShaking = false;
}

void PlayerCamera::PhysicsStep() {
    CastAimRay();
}

engine::Transform* PlayerCamera::m_Transform() {
    // The link is searched for again when it is empty, which covers a call made before Created has
    // run. A failed search stores null, so the next call tries again.
    if (engine::Transform* kept = s_transform.Get()) return kept;
    const engine::Runtime* runtime = engine::Runtime::Current();
    const PlayerCamera* found = runtime ? runtime->FindComponent<PlayerCamera>() : nullptr;
    s_transform = found ? &found->GetTransform() : nullptr;
    return s_transform.Get();
}

engine::Camera* PlayerCamera::secondCamera() {
    const PlayerCamera* camera = s_instance.Get();
    return camera ? camera->m_secondCamera.Get() : nullptr;
}

void PlayerCamera::UpdateHit() {
    if (PlayerCamera* camera = s_instance.Get()) {
        camera->CastAimRay();
        return;
    }
    // With no camera the last hit is dropped, so readers do not act on an old target.
    ClearHit();
}

void PlayerCamera::ClearHit() {
    s_hit = {};
    s_isHitted = false;
    s_hitCollider.Reset();
    s_prevHitCollider.Reset();
    s_hitTransform.Reset();
    s_hitBody.Reset();
}

void PlayerCamera::CastAimRay() {
    engine::PhysicsWorld* physics = GetRuntime().FindService<engine::PhysicsWorld>();
    const engine::Transform& self = GetTransform();
    engine::RayHit hit;
    // Without a physics service the cast is skipped and the empty hit is stored below. The flag,
    // the hit and the three references are written together, so they describe the same cast.
    s_isHitted = physics && physics->RayCast(self.Position(), self.Forward(), hit,
                                             engine::PhysicsWorld::kInfinity, hitMask.bits);
    s_hit = hit;
    s_hitCollider = hit.collider;
    s_hitTransform = hit.transform;
    s_hitBody = hit.body;
    // Pick-ups, which take over the crosshair, are not told apart yet.
    if (s_isHitted) SetCrosshairColor();
}

void PlayerCamera::SetCrosshairColor() {
    const DamageSettings::Indication indication = DamageSettings::DamageIndication();
    const engine::Collider* collider = s_hitCollider.Get();
    if (indication == DamageSettings::OFF || !collider || collider == s_prevHitCollider.Get()) return;
    const IDamageHandler* dh = collider->GetObject().GetComponent<IDamageHandler>();
    // A collider with no damage handler, or with a dead one, leaves this false and gets the normal
    // colour. ForAll marks anything alive except the player, while OnlyCharacters needs an NPC.
    bool marked = false;
    if (dh && dh->isAlive()) {
        if (indication == DamageSettings::ForAll) marked = !dh->isPlayer();
        if (indication == DamageSettings::OnlyCharacters) marked = dh->isNPC();
    }
    if (const HudElements* hud = HudElements::Instance())
        hud->crosshair.SetColor(marked ? ECrosshairColor::Damager : ECrosshairColor::Normal);
}

engine::RayHit PlayerCamera::hitInfo() {
    // The pointers in the copy are taken from the references at the time of the call, not from the
    // raw values saved by the cast.
    engine::RayHit hit = s_hit;
    hit.collider = s_hitCollider.Get();
    hit.transform = s_hitTransform.Get();
    hit.body = s_hitBody.Get();
    return hit;
}

// Unlike Shake, this does not test s_isShaking, so it cuts a running blast short and takes its
// place.
void PlayerCamera::ShakeOneShot(float intensity) {
    if (PlayerCamera* camera = s_instance.Get())
        camera->StartShaking({kOneShotDuration, intensity * kOneShotStrength});
}

void PlayerCamera::Shake(float duration, float strength) {
    PlayerCamera* camera = s_instance.Get();
    // A blast during another blast is ignored, not queued. The flag is raised before the routine
    // starts because the routine lowers it at its end.
    if (!camera || s_isShaking) return;
    s_isShaking = true;
    camera->StartShaking({duration, strength * kBlastStrength});
}

void PlayerCamera::StartShaking(ShakeRequest request) {
    // Two shakes at once would both write the camera's pose, so the old one ends first. The
    // argument travels in a std::any, so the type held must be the ShakeRequest that StartShake
    // takes.
    StopRoutine("StartShake");
    StartRoutine("StartShake", std::any(request));
}

engine::Routine PlayerCamera::StartShake(ShakeRequest request) {
    engine::Transform& self = GetTransform();
    engine::Runtime& runtime = GetRuntime();
    const engine::Vec3 origin = self.LocalPosition();
    // Only the yaw is kept, so pitch and roll in the target come from the shake alone.
    const engine::Quat base = engine::math::Euler(0, self.LocalEulerAngles().y, 0);
    float elapsed = 0;
    while (elapsed < request.duration) {
        const engine::Time& time = runtime.GetTime();
        // Time is added before the strength is worked out, so the last pass has elapsed at or past
        // the duration. Its amount is 0, and that step heads for the plain origin and base.
        elapsed += time.frameDelta;
        engine::Random& random = runtime.GetRandom();
        const float amount =
            ShakeStrengthLeft(elapsed, request.duration) * random.Range(-request.strength, request.strength);
        const engine::Vec3 target = origin + random.InsideUnitSphere() * amount * kWanderPerAmount;
        const engine::Quat turn =
            base * engine::math::Euler(kPitchPerAmount * amount, 0, kRollPerAmount * amount);
        // Each frame covers only part of the way to a new random target, which softens the jumps:
        // at a smoothed step of 0.02 the fraction is 0.04.
        const float t = 2 * time.smoothDelta;
        self.SetLocalPosition(engine::math::Lerp(self.LocalPosition(), target, t));
        self.SetLocalRotation(engine::math::Slerp(self.LocalRotation(), turn, t));
        co_await engine::NextFrame{};
    }
    s_isShaking = false;
    // A death during the shake leaves the camera to the death step.
    if (const PlayerCharacter* player = PlayerCharacter::Instance(); player && !player->isAlive())
        PlayerDie();
}

void PlayerCamera::PlayerDie() {
    PlayerCamera* camera = s_instance.Get();
    if (!camera) return;
    // This replaces the whole local rotation, yaw included. A shake still running would turn the
    // camera away from it, which is why StartShake calls this again at its end for a dead player.
    camera->GetTransform().SetLocalEulerAngles({0, 0, kDeathRoll});
    if (engine::Camera* second = camera->m_secondCamera.Get()) second->SetEnabled(false);
}

void PlayerCamera::UseItem() {
    // The pick-up in view is served by the aim step, which the pick-ups add;
    // until then there is nothing to use.
}

}  // namespace Tarrow
