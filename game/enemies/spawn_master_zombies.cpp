#include "game/enemies/spawn_master_zombies.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/enemies/chase.h"

ENGINE_REGISTER_CLASS(SpawnMasterZombies);

void SpawnMasterZombies::Describe(engine::ClassBuilder<SpawnMasterZombies>& c) {
    c.Field("Progress_bar", &SpawnMasterZombies::Progress_bar);
    c.Field("SpawnPlace", &SpawnMasterZombies::SpawnPlace);
    c.Field("SpawnPlace2", &SpawnMasterZombies::SpawnPlace2);
    c.Field("SpawnPlace3", &SpawnMasterZombies::SpawnPlace3);
    c.Field("MasterParent", &SpawnMasterZombies::MasterParent);
    c.Field("Zombie", &SpawnMasterZombies::Zombie);
    c.Field("anim", &SpawnMasterZombies::anim);
    c.Field("player", &SpawnMasterZombies::player);
    c.Field("allow", &SpawnMasterZombies::allow);
    c.Field("Particle", &SpawnMasterZombies::Particle);
    c.Field("speed", &SpawnMasterZombies::speed);
    c.Field("playerdamage", &SpawnMasterZombies::playerdamage);
    c.Field("smoothrortate", &SpawnMasterZombies::smoothrortate);
    c.Field("GameOver", &SpawnMasterZombies::GameOver);
    c.Operation("ZombieSpawn", &SpawnMasterZombies::ZombieSpawn);
}

void SpawnMasterZombies::Frame() {
    enemies::TurnAndWalk(GetTransform(), *player, smoothrortate, speed, GetRuntime().GetTime().frameDelta);
    // The permission outlives this frame only while the group is empty, so
    // a master zombie spawns on what it started with or after the group
    // has emptied; the bound of 5 never decides anything.
    const engine::Transform& group = MasterParent->GetTransform();
    if (group.ChildCount() <= 5) {
        ZombieSpawn();
        allow = true;
    }
    if (group.ChildCount() >= 1) allow = false;
}

void SpawnMasterZombies::ZombieSpawn() {
    engine::Transform& group = MasterParent->GetTransform();
    if (!allow || group.ChildCount() > 1) return;
    ZombieClone = &enemies::SpawnFacing(GetRuntime(), *Zombie, SpawnPlace->Position(), *player);
    ZombieClone->GetTransform().SetParent(&group, true);
    anim->SetFloat("Speed", 0.5f);
}

void SpawnMasterZombies::TriggerStay(engine::Collider& other) {
    if (!other.GetObject().HasTag("Player")) return;
    speed = 0;
    engine::Image& bar = enemies::AttackStep(anim, Particle, playerdamage, Progress_bar);
    if (bar.FillAmount() == 0) {
        Particle->particleSize = 0;
        playerdamage->Stop();
        GameOver->SetActive(true);
    }
}

void SpawnMasterZombies::TriggerLeave(engine::Collider& other) {
    if (!other.GetObject().HasTag("Player")) return;
    anim->SetFloat("MyAttack", -2);
    speed = 0.5f;
    anim->SetFloat("Speed", 0.5f);
    playerdamage->Stop();
}
