// Fixture for projectiles and shells: the effects project (the decal
// template, the clips, the sound-effects group) with a non-player soldier
// at the origin holding a firearm whose muzzle and ejection port face +z,
// without spread, fired from inside a frame as the weapons manager would.
// Projectile, shell and blast templates are dormant objects made in code;
// a blast probe stands in for the explosion and notes what it was told, and
// a damage handler of each target kind notes the records it took.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "kit/effects/hit_effect.h"
#include "kit/health/damage/i_damage_handler.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/i_explosion.h"
#include "kit/weapons/i_pickup.h"
#include "kit/weapons/projectile.h"
#include "kit/weapons/shell.h"
#include "support/effects_project.h"
#include "support/kit_fixture.h"
#include "support/test_health.h"

namespace kit_testing {

// A damage handler that notes each record as it arrives, its source's name included.
class Struck : public engine::Component, public Tarrow::IDamageHandler {
public:
    struct Hit {
        float damage;
        Tarrow::EDamageType type;
        Tarrow::ICharacter* owner;
        std::string source;
    };
    bool player = false, npc = false;
    std::vector<Hit> hits;

    Tarrow::EArmorType ArmorType() const override { return Tarrow::EArmorType::None; }
    void SetArmorType(Tarrow::EArmorType) override {}
    bool isAlive() const override { return true; }
    bool isPlayer() const override { return player; }
    bool isNPC() const override { return npc; }
    int SurfaceIndex() const override { return 0; }
    std::shared_ptr<Tarrow::DamageInfo> lastDamage() const override { return m_last; }
    void TakeDamage(const std::shared_ptr<Tarrow::DamageInfo>& info) override {
        if (!info) return;
        const engine::Transform* source = info->source();
        hits.push_back({info->damage(), info->type(), info->owner(), source ? source->Name() : ""});
        m_last = info;
    }

private:
    std::shared_ptr<Tarrow::DamageInfo> m_last;
};

// Stands in for an explosion: notes where it was when set off, with which mask and owner,
// and the firing projectile's last ray end at that moment.
class BlastProbe : public engine::Component, public Tarrow::IExplosion {
public:
    struct Shot {
        engine::Vec3 position;
        uint32_t mask;
        Tarrow::ICharacter* owner;
        engine::Vec3 projectileEnd;  // the projectile's nextPosition when it set the blast off
        double time;
    };
    static inline std::vector<Shot> shots;
    static inline engine::Ref<Tarrow::Projectile> from;  // the projectile to read
    uint32_t mask = 0;

    void SetHitMask(engine::LayerMask m) override { mask = m.bits; }
    void StartExplode() override { StartExplode(nullptr); }
    void StartExplode(Tarrow::ICharacter* by) override {
        const Tarrow::Projectile* p = from.Get();
        shots.push_back({GetTransform().Position(), mask, by, p ? p->nextPosition : engine::Vec3(NAN),
                         GetRuntime().GetTime().gameTime});
    }
    void StartExplode(Tarrow::ICharacter* by, float) override { StartExplode(by); }
    void StartExplode(float) override { StartExplode(nullptr); }
    static void Describe(engine::ClassBuilder<BlastProbe>&) {}
};

// A pick-up that an arrow carries; only its enabled flag matters here.
class PickupProbe : public engine::Component, public Tarrow::IPickup {
public:
    Tarrow::EPickupType PickupType() const override { return Tarrow::EPickupType::Ammo; }
    void SetPickupType(Tarrow::EPickupType) override {}
    int Amount() const override { return 1; }
    void SetAmount(int) override {}
    int AmmoIndex() const override { return 0; }
    void SetAmmoIndex(int) override {}
    int WeaponIndex() const override { return 0; }
    void SetWeaponIndex(int) override {}
    bool CheckDistance() const override { return false; }
    void PickupItem() override {}
    static void Describe(engine::ClassBuilder<PickupProbe>&) {}
};

// Pulls the firearm's trigger inside a frame.
class Trigger : public engine::Component {
public:
    engine::Ref<Tarrow::Firearms> firearm;
    bool pull = false;
    void Frame() override {
        if (!pull) return;
        pull = false;
        if (Tarrow::Firearms* f = firearm.Get()) f->StartShooting();
    }
};

class ProjectileTest : public testing_support::EffectsProjectTest {
protected:
    ProjectileTest() {
        BlastProbe::shots.clear();
        BlastProbe::from = nullptr;
        physics->SetGravity({0, 0, 0});
        engine::SceneObject& soldierObject = Create("Soldier");
        soldier = &soldierObject.AddComponent<TestCharacter>();
        engine::SceneObject& gun = Create("Gun", &soldierObject.GetTransform());
        gun.SetActive(false);                     // armed before its creation step looks for the muzzle
        gun.AddComponent<engine::AudioSource>();  // the shot's own sound; none would be warned about
        firearm = &gun.AddComponent<Tarrow::Firearms>();
        firearm->dispersion = 0;
        firearm->projectileOuter = &Create("Muzzle", &gun.GetTransform()).GetTransform();
        firearm->shellOuter = &Create("Port", &gun.GetTransform()).GetTransform();
        gun.SetActive(true);
        hand = &Create("Hand").AddComponent<Trigger>();
        hand->firearm = firearm;
        Step();
    }

    // A dormant template object of that name, kept for the test.
    engine::SceneObject& Dormant(const std::string& name) { return m_templates.emplace_back().Add(name); }
    Tarrow::Projectile& ProjectileTemplate(const std::string& name, Tarrow::EProjectileSubType subType) {
        Tarrow::Projectile& p = Dormant(name).AddComponent<Tarrow::Projectile>();
        p.subType = subType;
        p.decalObject = Template("Decal").GetComponent<Tarrow::HitEffect>();
        return p;
    }
    engine::SceneObject& BlastTemplate() {
        engine::SceneObject& blast = Dormant("Blast");
        blast.AddComponent<BlastProbe>();
        return blast;
    }

    // Loads the template into the firearm and fires once in the next frame
    // (after the fire-rate wait of an earlier shot).
    void Fire(Tarrow::Projectile& projectileTemplate) {
        while (!firearm->weaponReady()) Step();
        firearm->currentSlot().projectileObject = &projectileTemplate;
        hand->pull = true;
        Step();
    }
    // The live copy of that name (projectiles keep their template's name), or null.
    template <class T>
    T* Live(const std::string& name) const {
        engine::SceneObject* o = runtime.FindObject(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A solid box of 1 x 1 m and `depth` thick, its near face at z.
    engine::SceneObject& Box(const std::string& name, float z, float depth = 0.2f) {
        engine::SceneObject& o = Create(name);
        o.GetTransform().SetPosition({0, 0, z + depth / 2});
        o.AddComponent<engine::BoxCollider>().size = {1, 1, depth};
        return o;
    }
    double Now() const { return kit_testing::Now(runtime); }
    engine::SceneObject* CacheRoot() const { return kit_testing::CacheRoot(runtime); }
    engine::SceneObject* Cached(std::string_view name) const { return kit_testing::Cached(runtime, name); }

    TestCharacter* soldier = nullptr;
    Tarrow::Firearms* firearm = nullptr;
    Trigger* hand = nullptr;

private:
    std::vector<engine::ObjectTree> m_templates;
};

}  // namespace kit_testing
