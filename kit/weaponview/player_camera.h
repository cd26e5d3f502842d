// PlayerCamera: the kit player's camera as the weapons see it. Each physics
// step (and whenever a weapon asks) it casts the aim ray from the camera
// along its forward axis; it shakes on shots and blasts. What it knows is
// published process-wide, so weapons and the weapon view reach it without a
// link; while no player camera exists the statics answer empty and the
// operations do nothing.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"

namespace Tarrow {

class PlayerCamera : public engine::Component {
public:
    // What the shake routine "StartShake" is started with.
    struct ShakeRequest {
        float duration = 0;  // seconds
        float strength = 0;  // largest amount either way
    };

    engine::LayerMask hitMask;                   // layers the aim ray hits
    engine::Ref<engine::Camera> m_secondCamera;  // zoomed together with the main camera

    // The player camera (the one made last), or null.
    static PlayerCamera* instance() { return s_instance.Get(); }
    // The camera's transform; when none is kept, the running scene is
    // searched for a PlayerCamera and its transform kept (null if none).
    static engine::Transform* m_Transform();
    static engine::Camera* mainCamera() { return s_mainCamera.Get(); }
    static engine::Camera* secondCamera();
    // The first sound source on the camera's object or below it.
    static engine::AudioSource* m_Audio() { return s_audio.Get(); }

    // Casts the aim ray now (along hitMask, unlimited length).
    static void UpdateHit();
    static bool isHitted() { return s_isHitted; }
    // The last aim-ray hit; its collider, transform and body read null once destroyed.
    static engine::RayHit hitInfo();
    static bool isShaking() { return s_isShaking; }

    // A short shake: ends the running one and shakes 0.1 s at intensity x 50.
    static void ShakeOneShot(float intensity);
    // A blast's shake: nothing while shaking; else marks it shaking and
    // shakes `duration` seconds at strength x 250.
    static void Shake(float duration, float strength);
    // The camera's death step: a 64-degree roll, the second camera off.
    static void PlayerDie();
    // The use action: asks the aim step to use the pick-up in view.
    static void UseItem();
    // The crosshair's colour for what the aim ray hit: the damager colour
    // over a living target that the damage indication marks (any handler
    // but the player's for ForAll, characters for OnlyCharacters), else the
    // normal one. Nothing while the indication is OFF or for the collider
    // the pick-up step handled last.
    static void SetCrosshairColor();

    void Created() override;
    void Destroyed() override;
    void PhysicsStep() override;

    static void Describe(engine::ClassBuilder<PlayerCamera>& c);

private:
    void StartShaking(ShakeRequest request);
    engine::Routine StartShake(ShakeRequest request);
    void CastAimRay();
    static void ClearHit();

    static inline engine::Ref<PlayerCamera> s_instance;
    static inline engine::Ref<engine::Transform> s_transform;
    static inline engine::Ref<engine::Camera> s_mainCamera;
    static inline engine::Ref<engine::AudioSource> s_audio;
    static inline engine::RayHit s_hit;
    static inline engine::Ref<engine::Collider> s_hitCollider;
    static inline engine::Ref<engine::Collider> s_prevHitCollider;  // the pick-up step's last
    static inline engine::Ref<engine::Transform> s_hitTransform;
    static inline engine::Ref<engine::RigidBody> s_hitBody;
    static inline bool s_isHitted = false;
    static inline bool s_isShaking = false;
    static const bool s_resetRegistered;
};

// How much of the shake is left at `elapsed` of `duration` seconds: all of
// it for the first three quarters, then down to none at the end.
float ShakeStrengthLeft(float elapsed, float duration);

}  // namespace Tarrow
