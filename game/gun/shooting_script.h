// Shooting_Script: the game's hitscan gun. Each press of the fire button
// raises the "FireGun" flag, plays the shot, casts one ray from the gun
// camera and damages a TargetDamage tagged "Enemy" or "Master_Enemy"; a
// routine per shot lowers the flag again 0.7 s of game time later.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

class Shooting_Script : public engine::Component {
public:
    float damage = 25;
    float range = 10000;
    engine::Ref<engine::Camera> gun;  // the shot starts here, along its forward axis
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Camera> cam;             // read by no step
    engine::Ref<engine::SceneObject> Axe;        // read by no step
    engine::Ref<engine::SceneObject> healthBar;  // shrinks on a "Master_Enemy" hit

    // Bound to the fire button.
    void Fire();

    static void Describe(engine::ClassBuilder<Shooting_Script>& c);

private:
    engine::Routine ReleseTime();
};
