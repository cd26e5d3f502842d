#include "game/gun/target_damage.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(TargetDamage);

void TargetDamage::Describe(engine::ClassBuilder<TargetDamage>& c) {
    c.Field("health", &TargetDamage::health);
    c.Field("Particle", &TargetDamage::Particle);
    c.Field("anim", &TargetDamage::anim);
    c.Field("bloodplane", &TargetDamage::bloodplane);
    c.Field("zombie_hurt", &TargetDamage::zombie_hurt);
    c.Field("audioClip", &TargetDamage::audioClip);
}

void TargetDamage::TakeDamage(float Amount) {
    health -= Amount;
    Particle->Play();
    engine::Runtime& rt = GetRuntime();
    if (health <= 75) rt.Copy(*bloodplane, GetTransform().Position(), engine::IdentityRotation());
    if (health <= 0) rt.Destroy(GetObject(), 1.0f);
}
