#include "game/enemies/follow_player.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "game/enemies/chase.h"

ENGINE_REGISTER_CLASS(FollowPlayer);

namespace {
constexpr size_t kGroupCap = 10;
constexpr float kRedBelow = 0.3f;
}  // namespace

void FollowPlayer::Describe(engine::ClassBuilder<FollowPlayer>& c) {
    c.Field("Progress_bar", &FollowPlayer::Progress_bar);
    c.Field("SpawnPlace", &FollowPlayer::SpawnPlace);
    c.Field("SpawnPlace2", &FollowPlayer::SpawnPlace2);
    c.Field("Parent", &FollowPlayer::Parent);
    c.Field("Zombie", &FollowPlayer::Zombie);
    c.Field("anim", &FollowPlayer::anim);
    c.Field("player", &FollowPlayer::player);
    c.Field("allow", &FollowPlayer::allow);
    c.Field("Particle", &FollowPlayer::Particle);
    c.Field("speed", &FollowPlayer::speed);
    c.Field("playerdamage", &FollowPlayer::playerdamage);
    c.Field("smoothrortate", &FollowPlayer::smoothrortate);
    c.Field("GameOver", &FollowPlayer::GameOver);
    c.Field("adverts", &FollowPlayer::adverts);
    c.Operation("ZombieSpawn", &FollowPlayer::ZombieSpawn);
}

void FollowPlayer::Started() {
    ZombieSpawn();
}

void FollowPlayer::Frame() {
    enemies::TurnAndWalk(GetTransform(), *player, smoothrortate, speed, GetRuntime().GetTime().frameDelta);
    // The spawn runs before the permission is given back, so a zombie whose
    // pair filled the group spawns again only on its second frame after the
    // group has shrunk. (The group outlives the frame: destruction waits for its end.)
    const engine::Transform& group = Parent->GetTransform();
    if (group.ChildCount() <= kGroupCap) {
        ZombieSpawn();
        allow = true;
    }
    if (group.ChildCount() >= kGroupCap) allow = false;
}

void FollowPlayer::ZombieSpawn() {
    engine::Transform& group = Parent->GetTransform();
    if (!allow || group.ChildCount() > kGroupCap) return;
    engine::Runtime& rt = GetRuntime();
    ZombieClone = &enemies::SpawnFacing(rt, *Zombie, SpawnPlace->Position(), *player);
    ZombieClone2 = &enemies::SpawnFacing(rt, *Zombie, SpawnPlace2->Position(), *player);
    ZombieClone->GetTransform().SetParent(&group, true);
    ZombieClone2->GetTransform().SetParent(&group, true);
    anim->SetFloat("Speed", 0.5f);
}

void FollowPlayer::TriggerStay(engine::Collider& other) {
    if (!other.GetObject().HasTag("Player")) return;
    speed = 0;
    engine::Image& bar = enemies::AttackStep(anim, Particle, playerdamage, Progress_bar);
    if (bar.FillAmount() <= kRedBelow) bar.color = engine::Color::Red();
    // Nothing remembers the game over: every further contact step repeats it.
    if (bar.FillAmount() == 0) {
        Particle->particleSize = 0;
        playerdamage->Stop();
        GameOver->SetActive(true);
        engine::ShowFullScreenAdvert(GetRuntime(), adverts);
    }
}

void FollowPlayer::TriggerLeave(engine::Collider& other) {
    if (!other.GetObject().HasTag("Player")) return;
    anim->SetFloat("MyAttack", -2);
    speed = 0.5f;  // whatever the scene set, an attack leaves the walking speed at 0.5
    anim->SetFloat("Speed", 0.5f);
    playerdamage->Stop();
}
