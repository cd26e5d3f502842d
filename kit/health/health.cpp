#include "kit/health/health.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "kit/health/death_spawn.h"
#include "kit/health/respawner.h"
#include "kit/utils/component_extensions.h"

namespace Tarrow {

namespace {
constexpr const char* kRegeneration = "StartRegeneration";
// The death position is this far above the object's origin.
constexpr engine::Vec3 kDeathLift{0, 0.15f, 0};
}  // namespace

void Health::Describe(engine::ClassBuilder<Health>& c) {
    c.Inherit<DamageHandler>();
    c.Field("immortal", &Health::immortal)
        .Field("maxHealth", &Health::maxHealth, engine::FieldRule::AtLeast(1))
        .Field("currentHealth", &Health::currentHealth)
        .Field("regeneration", &Health::regeneration)
        .Field("regAmount", &Health::regAmount)
        .Field("regDelay", &Health::regDelay)
        .Field("regInterval", &Health::regInterval)
        .Field("spawnObjectsDelay", &Health::spawnObjectsDelay)
        .Field("destroyBodyDelay", &Health::destroyBodyDelay)
        .Field("deathObjects", &Health::deathObjects)
        .Field("dropOnlyOnePickup", &Health::dropOnlyOnePickup)
        .Field("deathDrops", &Health::deathDrops)
        .Field("OnDamage", &Health::OnDamage)
        .Field("OnDead", &Health::OnDead)
        .Field("mainFo", &Health::mainFo)
        .Field("eventsFo", &Health::eventsFo)
        .RoutineEntry(kRegeneration, &Health::StartRegeneration)
        .Event("OnRespawn", &Health::OnRespawn);
}
ENGINE_REGISTER_CLASS(Health);

int Health::HealthInPercent() const {
    // Scene data refuses a maximum below 1; one set by code reads 0 % rather than dividing by it.
    if (maxHealth < 1) return 0;
    const float share = static_cast<float>(currentHealth) / static_cast<float>(maxHealth);
    // Points far above the maximum stay within what a percentage can hold.
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    return engine::math::RoundToInt(std::clamp(share * 100, -kLimit, kLimit));
}

void Health::Started() {
    nativeHealth = currentHealth;
    if (isAlive() && regeneration && currentHealth < maxHealth) StartRoutine(kRegeneration);
}

void Health::TakeDamage(const std::shared_ptr<DamageInfo>& info) {
    if (!info) return;
    DamageHandler::TakeDamage(info);
    DecrementHealth(CalcDamage(info->damage()));
    OnDamage.Invoke(GetRuntime());
}

bool Health::IncrementHealth(int amount) {
    if (amount <= 0 || currentHealth >= maxHealth) return false;
    currentHealth = static_cast<int>(std::min<int64_t>(maxHealth, int64_t{currentHealth} + amount));
    return true;
}

bool Health::DecrementHealth(int damage) {
    if (immortal || damage < 1 || !isAlive()) return false;
    currentHealth = std::max(0, currentHealth - damage);
    if (!isAlive()) {
        OnDie();
    } else if (regeneration) {
        // Every hit starts the delay over.
        StopRoutine(kRegeneration);
        StartRoutine(kRegeneration);
    }
    return true;
}

void Health::OnRespawn() {
    currentHealth = nativeHealth;
}

void Health::OnDie() {
    if (regeneration) StopRoutine(kRegeneration);
    const engine::Vec3 position = GetTransform().Position() + kDeathLift;
    OnDead.Invoke(GetRuntime());
    SpawnDeathObjects(position);
    Respawner::StartRespawn(GetObject(), destroyBodyDelay);
}

void Health::SpawnDeathObjects(engine::Vec3 position) {
    DeathSpawn spawn{deathObjects, deathDrops, dropOnlyOnePickup, position};
    if (spawnObjectsDelay <= 0) {
        spawn.Run(lastDamage().get());
        return;
    }
    // From a timer object of its own: the body may be hidden or gone by then.
    ComponentExtensions::RunAction(
        *this, Action([spawn = std::move(spawn), last = m_lastDamageForSpawn] { spawn.Run(last->get()); }),
        spawnObjectsDelay);
}

void Health::SetLastDamage(std::shared_ptr<DamageInfo> info) {
    *m_lastDamageForSpawn = info;
    DamageHandler::SetLastDamage(std::move(info));
}

engine::Routine Health::StartRegeneration() {
    if (regDelay > 0) co_await engine::WaitSeconds{regDelay};
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    bool incremented = true;
    while (incremented) {
        elapsed += time.frameDelta;
        // Frame-quantised: the tick falls on the first frame past the
        // interval, and the excess is dropped.
        if (elapsed > regInterval) {
            elapsed = 0;
            incremented = IncrementHealth(regAmount);
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace Tarrow
