// TargetDamage: a health pool that the game's gun drains. Every hit plays the
// hit effect; a hit that ends at or below 75 leaves a blood decal; at or
// below 0 the object is destroyed one second later (and still takes hits
// meanwhile).
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"

class TargetDamage : public engine::Component {
public:
    float health = 50;
    engine::Ref<engine::ParticleSystem> Particle;
    engine::Ref<engine::Animator> anim;            // read by no step
    engine::Ref<engine::SceneObject> bloodplane;   // decal template
    engine::Ref<engine::AudioSource> zombie_hurt;  // read by no step
    engine::Ref<engine::AudioClip> audioClip;      // read by no step

    void TakeDamage(float Amount);

    static void Describe(engine::ClassBuilder<TargetDamage>& c);
};
