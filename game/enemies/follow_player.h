// FollowPlayer: the ordinary zombie. It turns towards the player and walks
// at it; while the player is inside its trigger volume it stands, attacks and
// drains the health bar (the bar's fill is the player's health), and an
// empty bar shows the game-over panel and asks for the full-screen advert,
// again on every contact step. Each zombie also keeps its group topped up,
// copying the template in pairs while the group has 10 children or fewer;
// groups settle at 10 to 12.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/services/full_screen_advert.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_particle_player.h"

class FollowPlayer : public engine::Component {
public:
    engine::Ref<engine::Image> Progress_bar;  // the player's health bar
    engine::Ref<engine::Transform> SpawnPlace;
    engine::Ref<engine::Transform> SpawnPlace2;
    engine::Ref<engine::SceneObject> Parent;  // the group: its direct children are the members
    engine::Ref<engine::SceneObject> Zombie;  // template of new members
    engine::Ref<engine::Animator> anim;       // float parameters "Speed" and "MyAttack"
    engine::Ref<engine::Transform> player;
    bool allow = true;  // spawn permission; rewritten every frame by the group upkeep
    engine::Ref<engine::UiParticlePlayer> Particle;  // the on-screen hurt effect
    float speed = 0.5f;
    engine::Ref<engine::AudioSource> playerdamage;
    float smoothrortate = 0;
    engine::Ref<engine::SceneObject> GameOver;
    engine::Ref<engine::FullScreenAdvert> adverts;  // empty: the shared advert

    void Started() override;
    void Frame() override;
    void TriggerStay(engine::Collider& other) override;
    void TriggerLeave(engine::Collider& other) override;

    // Copies one pair at the two spawn places, if permitted and the group
    // has 10 children or fewer. Scene events may call it too.
    void ZombieSpawn();

    static void Describe(engine::ClassBuilder<FollowPlayer>& c);

private:
    engine::Ref<engine::SceneObject> ZombieClone;  // the latest pair's copies
    engine::Ref<engine::SceneObject> ZombieClone2;
};
