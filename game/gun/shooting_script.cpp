#include "game/gun/shooting_script.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "game/gun/target_damage.h"

ENGINE_REGISTER_CLASS(Shooting_Script);

void Shooting_Script::Describe(engine::ClassBuilder<Shooting_Script>& c) {
    c.Field("damage", &Shooting_Script::damage);
    c.Field("range", &Shooting_Script::range);
    c.Field("gun", &Shooting_Script::gun);
    c.Field("anim", &Shooting_Script::anim);
    c.Field("audioSource", &Shooting_Script::audioSource);
    c.Field("cam", &Shooting_Script::cam);
    c.Field("Axe", &Shooting_Script::Axe);
    c.Field("healthBar", &Shooting_Script::healthBar);
    c.Operation("Fire", &Shooting_Script::Fire);
    c.RoutineEntry("ReleseTime", &Shooting_Script::ReleseTime);
}

void Shooting_Script::Fire() {
    engine::Runtime& rt = GetRuntime();
    engine::Log& log = rt.GetLog();
    anim->SetBool("FireGun", true);
    log.Info("gunnnnnn");
    audioSource->Play();
    const engine::Transform& from = gun->GetTransform();
    engine::RayHit hit;
    if (rt.GetService<engine::PhysicsWorld>().RayCast(from.Position(), from.Forward(), hit, range)) {
        engine::SceneObject& target = hit.transform->GetObject();
        log.Info(target.Name());
        // Only the object the hit reports is searched, not its parents or children.
        if (auto* td = target.GetComponent<TargetDamage>()) {
            if (target.HasTag("Enemy")) {
                log.Info("gunnnnnn");
                td->TakeDamage(damage);
            } else if (target.HasTag("Master_Enemy")) {
                log.Info("mmmmm");
                engine::Transform& bar = healthBar->GetTransform();
                const engine::Vec3 s = bar.LocalScale();
                bar.SetLocalScale({s.x - 0.1f, s.y, s.z});
                td->TakeDamage(damage);
            }
        }
    }
    StartRoutine(ReleseTime());
}

engine::Routine Shooting_Script::ReleseTime() {
    co_await engine::WaitSeconds{0.7f};
    anim->SetBool("FireGun", false);
    GetRuntime().GetLog().Info("gun Down");
}
