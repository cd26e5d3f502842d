// SpawnMasterZombies: the master zombie. It chases, attacks and drains the
// health bar like the ordinary zombie, but without the red warning colour
// and without an advert at game over. Its group is kept apart and grows one
// copy at a time at a single spawn place; it starts walking faster (0.9) but
// walks at 0.5 after any attack. It makes no copy at its start.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_particle_player.h"

class SpawnMasterZombies : public engine::Component {
public:
    engine::Ref<engine::Image> Progress_bar;  // the player's health bar
    engine::Ref<engine::Transform> SpawnPlace;
    engine::Ref<engine::Transform> SpawnPlace2;     // read by no step
    engine::Ref<engine::Transform> SpawnPlace3;     // read by no step
    engine::Ref<engine::SceneObject> MasterParent;  // the master group
    engine::Ref<engine::SceneObject> Zombie;        // template of new members
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> player;
    bool allow = true;
    engine::Ref<engine::UiParticlePlayer> Particle;
    float speed = 0.9f;
    engine::Ref<engine::AudioSource> playerdamage;
    float smoothrortate = 0;
    engine::Ref<engine::SceneObject> GameOver;

    void Frame() override;
    void TriggerStay(engine::Collider& other) override;
    void TriggerLeave(engine::Collider& other) override;

    // Copies one master zombie at SpawnPlace, if permitted and the group has
    // at most one child.
    void ZombieSpawn();

    static void Describe(engine::ClassBuilder<SpawnMasterZombies>& c);

private:
    engine::Ref<engine::SceneObject> ZombieClone;
};
