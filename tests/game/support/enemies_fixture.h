// Test fixture for the zombies and the player's vitals: the game fixture with
// ground, the player, the health bar image, the hurt effect, the game-over
// panel, zombie groups, and zombies built the way the level builds them (a
// zombie object that is its own template).
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_particle_player.h"
#include "game/enemies/follow_player.h"
#include "game/enemies/spawn_master_zombies.h"
#include "game/gun/target_damage.h"
#include "support/game_fixture.h"

namespace testing_support {

// Counts the trigger contacts its object has with colliders of tagged objects.
class ContactCounter : public engine::Component {
public:
    std::string tag = "Enemy";
    int enters = 0, stays = 0, leaves = 0;
    void TriggerEnter(engine::Collider& c) override { enters += c.GetObject().HasTag(tag); }
    void TriggerStay(engine::Collider& c) override { stays += c.GetObject().HasTag(tag); }
    void TriggerLeave(engine::Collider& c) override { leaves += c.GetObject().HasTag(tag); }
};

class EnemyTest : public GameTest {
protected:
    static constexpr float kPhysicsFrame = 0.02f;  // one physics step per frame

    EnemyTest()
        : player(MakePlayer()),
          bar(AddRect("HealthBar", {20, 560}, {200, 20}).GetObject().AddComponent<engine::Image>()),
          hurt(AddRect("Hurt", {0, 0}, {800, 600}).GetObject().AddComponent<engine::UiParticlePlayer>()),
          gameOver(Create("GameOver")),
          blood(Create("Blood")),
          spawnA(Create("SpawnPlace")),
          spawnB(Create("SpawnPlace2")) {
        MakeGround();
        bar.type = engine::ImageType::Filled;
        gameOver.SetActive(false);
        spawnA.GetTransform().SetPosition({-5, 0, 15});
        spawnB.GetTransform().SetPosition({5, 0, 15});
        contacts = &player.AddComponent<ContactCounter>();
        auto& c = runtime.Assets().Add<engine::AnimatorController>("ZombieController");
        for (const char* f : {"Speed", "MyAttack"})
            c.parameters.push_back({f, engine::ParameterType::Float, 0});
        c.states.push_back({"Walk", 1, 1, true, ""});
        c.Loaded();
        controller = &c;
        hurtClip = &runtime.Assets().Add<engine::AudioClip>("PlayerHurt");
        hurtClip->length = 1;
    }

    // A group object with `fillers` plain children (stand-ins for members
    // that keep no permission of their own).
    engine::SceneObject& MakeGroup(std::string name, int fillers) {
        auto& g = Create(std::move(name));
        for (int i = 0; i < fillers; ++i) Create("Member", &g.GetTransform());
        return g;
    }

    // A shootable zombie object carrying Z, wired to the player, bar, panel
    // and effect, whose template is itself. Z is FollowPlayer or
    // SpawnMasterZombies; `group` gets the zombie as a child when given.
    template <class Z>
    Z& MakeZombie(engine::Vec3 at, engine::SceneObject& groupObject, engine::SceneObject* inside = nullptr) {
        engine::SceneObject& o = Create(std::is_same_v<Z, FollowPlayer> ? "Zombie" : "MasterZombie",
                                        inside ? &inside->GetTransform() : nullptr);
        o.SetTag(std::is_same_v<Z, FollowPlayer> ? "Enemy" : "Master_Enemy");
        o.GetTransform().SetPosition(at);
        auto& trigger = o.AddComponent<engine::SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 0.5f;
        trigger.center = engine::Vec3(0, 1, 0);
        auto& animator = o.AddComponent<engine::Animator>();
        animator.controller = controller;
        auto& target = o.AddComponent<TargetDamage>();
        target.Particle = &o.AddComponent<engine::ParticleSystem>();
        target.bloodplane = &blood;
        auto& sound = o.AddComponent<engine::AudioSource>();
        sound.clip = hurtClip;
        sound.playOnCreation = false;
        auto& z = o.AddComponent<Z>();
        z.Progress_bar = &bar;
        z.SpawnPlace = &spawnA.GetTransform();
        z.SpawnPlace2 = &spawnB.GetTransform();
        z.Zombie = &o;
        z.anim = &animator;
        z.player = &player.GetTransform();
        z.Particle = &hurt;
        z.playerdamage = &sound;
        z.smoothrortate = 1000;  // faces the player every frame
        z.GameOver = &gameOver;
        if constexpr (std::is_same_v<Z, FollowPlayer>)
            z.Parent = &groupObject;
        else
            z.MasterParent = &groupObject;
        return z;
    }

    void PhysicsFrames(int n) { Step(n, kPhysicsFrame); }

    engine::SceneObject& player;
    engine::Image& bar;
    engine::UiParticlePlayer& hurt;
    engine::SceneObject& gameOver;
    engine::SceneObject& blood;
    engine::SceneObject& spawnA;
    engine::SceneObject& spawnB;
    ContactCounter* contacts = nullptr;
    engine::AnimatorController* controller = nullptr;
    engine::AudioClip* hurtClip = nullptr;
};

}  // namespace testing_support
