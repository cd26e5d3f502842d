#include "kit/weapons/explosion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/i_damage_handler.h"
#include "kit/health/health.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/event_handler.h"
#include "kit/weaponview/player_camera.h"
#include "support/effects_project.h"
#include "support/kit_fixture.h"
#include "support/kit_resources_fixture.h"
#include "support/test_health.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using Tarrow::DamageInfo;
using Tarrow::EDamageType;
using Tarrow::Explosion;
using Tarrow::ICharacter;

// A damage handler that notes what each record held when it arrived (the
// record itself is shared, so later targets overwrite it).
class Struck : public engine::Component, public Tarrow::IDamageHandler {
public:
    struct Hit {
        float damage;
        EDamageType type;
        ICharacter* owner;
        engine::Transform* source;
        int order;  // among all handlers' hits
    };
    std::vector<Hit> hits;
    static inline int count = 0;

    Tarrow::EArmorType ArmorType() const override { return Tarrow::EArmorType::None; }
    void SetArmorType(Tarrow::EArmorType) override {}
    bool isAlive() const override { return true; }
    bool isPlayer() const override { return false; }
    bool isNPC() const override { return true; }
    int SurfaceIndex() const override { return 0; }
    std::shared_ptr<DamageInfo> lastDamage() const override { return m_last; }
    void TakeDamage(const std::shared_ptr<DamageInfo>& info) override {
        hits.push_back({info->damage(), info->type(), info->owner(), info->source(), ++count});
        m_last = info;
    }

private:
    std::shared_ptr<DamageInfo> m_last;
};

// Marks the copies of a fragments template.
struct DebrisMark : engine::Component {};

class ExplosionTest : public testing_support::EffectsProjectTest {
protected:
    ExplosionTest() : caller(Create("Caller").AddComponent<testing_support::FrameProbe>()) {
        Struck::count = 0;
        physics->SetGravity({0, 0, 0});
        owner = &Create("Shooter").AddComponent<kit_testing::TestCharacter>();
    }

    Explosion& Blast() { return Create("Blast").AddComponent<Explosion>(); }
    // A thin box facing the origin, its near face `distance` metres away, `bearing` degrees right of +z.
    SceneObject& Slab(std::string name, float distance, float bearing = 0) {
        SceneObject& o = Create(std::move(name));
        const engine::Quat turn = engine::math::Euler(0, bearing, 0);
        o.GetTransform().SetPositionAndRotation(turn * Vec3(0, 0, distance + 0.1f), turn);
        o.AddComponent<engine::BoxCollider>().size = {1, 1, 0.2f};
        return o;
    }
    Struck& Target(std::string name, float distance, float bearing = 0) {
        return Slab(std::move(name), distance, bearing).AddComponent<Struck>();
    }
    // Runs the call inside the next frame, as a projectile's or a weapon's step would, and steps that frame.
    void InFrame(std::function<void()> call) {
        caller.body = std::move(call);
        Step();
    }
    SceneObject* CacheRoot() const { return kit_testing::CacheRoot(runtime); }

    testing_support::FrameProbe& caller;
    kit_testing::TestCharacter* owner = nullptr;
};

TEST_F(ExplosionTest, DamageFallsLinearlyToTheEdgeAndReachesOnlyVisibleHandlers) {
    struct Case {
        const char* name;
        float distance;  // of the face the sight ray meets
        float damage;    // -1: not reached
    };
    const Case cases[] = {{"Near", 1.4f, 40}, {"Half", 3.5f, 25}, {"Edge", 6.3f, 5}, {"Beyond", 7.5f, -1}};
    std::vector<Struck*> targets;  // each on a line of its own from the blast
    for (size_t i = 0; i < std::size(cases); ++i)
        targets.push_back(&Target(cases[i].name, cases[i].distance, 60.0f * static_cast<float>(i)));
    // Neither a trigger nor the blast's own collider is a target.
    SceneObject& trigger = Slab("Trigger", 2, -60);
    trigger.GetComponent<engine::BoxCollider>()->isTrigger = true;
    Struck& triggerHandler = trigger.AddComponent<Struck>();
    Explosion& blast = Blast();
    auto& shell = blast.GetObject().AddComponent<engine::SphereCollider>();
    shell.radius = 0.3f;
    shell.center = {0, 0, -1};  // off the centre, where the sight ray would meet it
    Struck& self = blast.GetObject().AddComponent<Struck>();
    blast.GetObject().AddComponent<engine::ParticleSystem>().startLifetime = 1;  // keeps it a while
    Step();

    const engine::Ref<Explosion> kept = &blast;
    InFrame([&] { blast.StartExplode(owner); });
    ASSERT_TRUE(kept);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (cases[i].damage < 0) {
            EXPECT_TRUE(targets[i]->hits.empty());
            continue;
        }
        ASSERT_EQ(targets[i]->hits.size(), 1u);
        const Struck::Hit& hit = targets[i]->hits[0];
        EXPECT_NEAR(hit.damage, cases[i].damage, 1e-3f);
        EXPECT_EQ(hit.type, EDamageType::Explosion);
        EXPECT_EQ(hit.owner, owner);
        EXPECT_EQ(hit.source, &blast.GetTransform());
    }
    EXPECT_TRUE(triggerHandler.hits.empty());
    EXPECT_TRUE(self.hits.empty());
}

TEST_F(ExplosionTest, WhatTheSightRayMeetsFirstShieldsWhatLiesBehindIt) {
    struct Case {
        int crateLayer;
        bool characterHit;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {  // the blast sees layer 0 only
        SCOPED_TRACE(c.crateLayer);
        kit_testing::TestHealth& crate = Slab("Crate", 2).AddComponent<kit_testing::TestHealth>();
        crate.GetObject().SetLayer(c.crateLayer);
        Struck& character = Target("Character", 4);
        Explosion& blast = Blast();
        Step();
        InFrame([&] { blast.StartExplode(); });
        EXPECT_EQ(crate.takeDamageCalls, c.crateLayer == 0 ? 1 : 0);
        EXPECT_EQ(character.hits.size(), c.characterHit ? 1u : 0u);
        runtime.Destroy(crate.GetObject());
        runtime.Destroy(character.GetObject());
        Step();
    }
}

TEST_F(ExplosionTest, PlayerHitShakesTheCameraUnlessItIsShakingAlready) {
    engine::Transform& camera = Create("PlayerCamera").AddComponent<Tarrow::PlayerCamera>().GetTransform();
    camera.SetLocalPosition({0, 1.6f, -3});
    auto& npc = Slab("Npc", 1.4f, -90).AddComponent<kit_testing::TestCharacter>();
    auto& player = Slab("Player", 1.4f).AddComponent<kit_testing::TestCharacter>();
    player.player = true;
    player.GetObject().SetActive(false);
    Explosion& npcBlast = Blast();
    Step();
    InFrame([&] { npcBlast.StartExplode(); });
    EXPECT_EQ(npc.takeDamageCalls, 1);
    EXPECT_FALSE(Tarrow::PlayerCamera::isShaking());

    npc.GetObject().SetActive(false);
    player.GetObject().SetActive(true);
    Explosion& first = Blast();
    Explosion& second = Blast();
    Step();
    // The shake's first move is made inside the blast: k 0.8 gives strength 0.8 x 250.
    constexpr uint32_t kSeed = 7;
    runtime.GetRandom().Seed(kSeed);
    InFrame([&] { first.StartExplode(); });
    ASSERT_EQ(player.takeDamageCalls, 1);
    EXPECT_TRUE(Tarrow::PlayerCamera::isShaking());
    engine::Random draws(kSeed);
    const float amount = draws.Range(-200.0f, 200.0f);
    const Vec3 target = Vec3(0, 1.6f, -3) + draws.InsideUnitSphere() * amount * 0.035f;
    const Vec3 moved = engine::math::Lerp(Vec3(0, 1.6f, -3), target, 2 * runtime.GetTime().smoothDelta);
    EXPECT_NEAR(glm::distance(camera.LocalPosition(), moved), 0, 1e-4f);

    // A second blast while it shakes changes nothing: the shake still ends 0.4 s after the first.
    Step(11);
    InFrame([&] { second.StartExplode(); });
    EXPECT_EQ(player.takeDamageCalls, 2);
    Step(10);  // 0.37 s after the first blast
    EXPECT_TRUE(Tarrow::PlayerCamera::isShaking());
    Step(4);
    EXPECT_FALSE(Tarrow::PlayerCamera::isShaking());
}

TEST_F(ExplosionTest, LooseBodiesArePushedByForceOverTheirMassWithAFloorOfOne) {
    struct Case {
        float mass;
        float strength;  // of the explosion impulse at k 0.5
    };
    for (const Case& c : {Case{10, 8.75f}, Case{0.5f, 87.5f}}) {
        SCOPED_TRACE(c.mass);
        // A ball whose near side is 3.5 m away (k 0.5), centre at 4 m; no damage handler.
        SceneObject& ball = Create("Ball");
        ball.GetTransform().SetPosition({0, 0, 4});
        ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
        auto& body = ball.AddComponent<engine::RigidBody>();
        body.mass = c.mass;
        body.useGravity = false;  // the velocity read is the push alone
        Explosion& blast = Blast();
        Step();
        InFrame([&] { blast.StartExplode(); });
        PhysicsSteps(1);  // exactly one physics step, which carries the push

        // The engine's impulse falls off with the body centre's distance, and lifts
        // by pushing from upwardsModifier below the centre.
        const Vec3 from(0, -0.28f, 0);
        const Vec3 expected =
            glm::normalize(Vec3(0, 0, 4) - from) * (c.strength * (1 - 4.0f / 7.0f) / c.mass);
        const Vec3 v = body.Velocity();
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        EXPECT_NEAR(v.z, expected.z, 1e-3f);
        runtime.Destroy(ball);
        Step();
    }
}

TEST_F(ExplosionTest, EveryHandlerOfOneBlastKeepsTheSameRecord) {
    Struck& first = Target("First", 1.4f, -90);
    Struck& second = Target("Second", 3.5f, 90);
    Explosion& blast = Blast();
    Step();
    InFrame([&] { blast.StartExplode(owner); });

    ASSERT_EQ(first.hits.size(), 1u);
    ASSERT_EQ(second.hits.size(), 1u);
    ASSERT_TRUE(first.lastDamage());
    EXPECT_EQ(first.lastDamage(), second.lastDamage());
    // The one record holds what the later of the two was given.
    const Struck::Hit& later = first.hits[0].order > second.hits[0].order ? first.hits[0] : second.hits[0];
    EXPECT_NEAR(first.hits[0].damage, 40, 1e-3f);
    EXPECT_NEAR(second.hits[0].damage, 25, 1e-3f);
    EXPECT_EQ(first.lastDamage()->damage(), later.damage);
    EXPECT_EQ(first.lastDamage()->owner(), owner);
}

TEST_F(ExplosionTest, GoesOffOnceAtTheEndOfItsDelay) {
    engine::ObjectTree debris;
    debris.Add("Debris").AddComponent<DebrisMark>();
    struct Case {
        float delay;
        float quiet;  // seconds after the call at which it has not gone off yet (-1: at once)
        float off;    // by which it has
    };
    for (const Case& c : {Case{-1, -1, 0}, Case{0, -1, 0}, Case{0.25f, 0.2f, 0.3f}}) {
        SCOPED_TRACE(c.delay);
        Struck& target = Target("Target", 2);
        Explosion& blast = Blast();
        blast.fragments = &debris.Root();
        const engine::Quat turned = engine::math::Euler(0, 30, 0);
        blast.GetTransform().SetPositionAndRotation({0, 0.5f, 0}, turned);
        // Its particles keep it a while after it has gone off.
        blast.GetObject().AddComponent<engine::ParticleSystem>().startLifetime = 1;
        Step();
        bool atOnce = false;
        InFrame([&] {
            blast.StartExplode(owner, c.delay);
            atOnce = blast.exploded;
        });
        EXPECT_EQ(atOnce, c.quiet < 0);
        if (c.quiet >= 0) {
            Simulate(c.quiet - 1.0f / 60.0f);
            EXPECT_FALSE(blast.exploded);
            Simulate(c.off - c.quiet);
        }
        EXPECT_TRUE(blast.exploded);
        ASSERT_EQ(target.hits.size(), 1u);
        EXPECT_EQ(target.hits[0].owner, owner);

        // Later calls, at once or delayed, change nothing: no second hit, no second fragment.
        ASSERT_TRUE(engine::Ref<Explosion>(&blast)) << "its particles keep it a second";
        InFrame([&] {
            blast.StartExplode();
            blast.StartExplode(0.0f);
        });
        EXPECT_EQ(target.hits.size(), 1u);
        const std::vector<DebrisMark*> fragments = runtime.FindComponents<DebrisMark>();
        ASSERT_EQ(fragments.size(), 1u);
        EXPECT_EQ(fragments[0]->GetTransform().Position(), Vec3(0, 0.5f, 0));
        EXPECT_NEAR(glm::dot(fragments[0]->GetTransform().Rotation(), turned), 1, 1e-6f);
        runtime.Destroy(fragments[0]->GetObject());
        runtime.Destroy(target.GetObject());
        Step();
    }
}

TEST_F(ExplosionTest, DeactivatedDuringItsDelayItNeverGoesOff) {
    Struck& target = Target("Target", 2);
    Explosion& blast = Blast();
    Step();
    InFrame([&] { blast.StartExplode(0.1f); });
    blast.GetObject().SetActive(false);
    Simulate(0.2f);
    blast.GetObject().SetActive(true);
    Simulate(0.2f);
    EXPECT_FALSE(blast.exploded);
    EXPECT_TRUE(target.hits.empty());
}

// What a health's death spawn does: copies its death object and sends it "SetOwner".
TEST_F(ExplosionTest, DeathObjectGivenAnOwnerGoesOffOnItsNextFrameCreditedToThatOwner) {
    engine::ObjectTree deathObject;
    SceneObject& root = deathObject.Add("BarrelBlast");
    root.AddComponent<Explosion>().SetEnabled(false);               // saved disabled: creation enables it
    root.AddComponent<engine::ParticleSystem>().startLifetime = 1;  // stays a second once gone off
    Struck& target = Target("Target", 2);
    Step();

    engine::Ref<Explosion> copy;
    InFrame([&] {
        copy = &Tarrow::ComponentExtensions::SpawnCopy(*root.GetComponent<Explosion>(), {0, 0, 0},
                                                       engine::Quat(1, 0, 0, 0));
        Tarrow::Utils::EventHandler::Send(copy->GetObject(), "SetOwner", static_cast<ICharacter*>(owner));
    });
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->exploded);
    EXPECT_TRUE(copy->IsEnabled());
    Step();
    EXPECT_TRUE(copy->exploded);
    EXPECT_FALSE(copy->IsEnabled());
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_EQ(target.hits[0].owner, owner);
    EXPECT_FLOAT_EQ(target.hits[0].damage, 50 * (1 - 2.0f / 7.0f));

    // Without an owner it waits.
    InFrame([&] {
        Tarrow::ComponentExtensions::SpawnCopy(*root.GetComponent<Explosion>(), {0, 0, 0},
                                               engine::Quat(1, 0, 0, 0));
    });
    Step(3);
    EXPECT_EQ(target.hits.size(), 1u);
}

// A barrel's health whose death object is a blast: killed by the shooter
// inside a frame, its copy learns the killer from the death spawn and goes
// off in the next frame, hurting the barrel's neighbour in the shooter's name.
TEST_F(ExplosionTest, ABarrelsDeathBlastGoesOffTheNextFrameInTheKillersName) {
    engine::ObjectTree deathObject;
    SceneObject& root = deathObject.Add("BarrelBlast");
    root.AddComponent<Explosion>().SetEnabled(false);
    root.AddComponent<engine::ParticleSystem>().startLifetime = 1;
    auto& barrel = Create("Barrel").AddComponent<Tarrow::Health>();
    barrel.deathObjects = {&root};
    barrel.destroyBodyDelay = 5;
    SceneObject& neighbourObject = Slab("Neighbour", 2);
    auto& neighbour = neighbourObject.AddComponent<Tarrow::Health>();
    Step();
    const int before = neighbour.CurrentHealth();

    InFrame(
        [&] { barrel.TakeDamage(std::make_shared<DamageInfo>(1000, nullptr, owner, EDamageType::Impact)); });
    EXPECT_FALSE(barrel.isAlive());
    const std::vector<Explosion*> copies = runtime.FindComponents<Explosion>();
    ASSERT_EQ(copies.size(), 1u);
    const engine::Ref<Explosion> copy = copies[0];
    EXPECT_FALSE(copy->exploded) << "not in the frame of the death";
    EXPECT_EQ(neighbour.CurrentHealth(), before);
    EXPECT_EQ(copy->owner.Get(), owner);

    Step();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->exploded);
    // From 0.15 m above the barrel, the sight ray meets the neighbour's face about 2 m away.
    const float expected = 50 * (1 - 2.0f / 7.0f);
    EXPECT_NEAR(static_cast<float>(before - neighbour.CurrentHealth()), expected, 1);
    ASSERT_TRUE(neighbour.lastDamage());
    EXPECT_EQ(neighbour.lastDamage()->owner(), owner);
    EXPECT_EQ(neighbour.lastDamage()->type(), EDamageType::Explosion);
    Step(3);
    EXPECT_EQ(neighbour.CurrentHealth(), before - static_cast<int>(std::lround(expected)))
        << "it went off once";
}

TEST_F(ExplosionTest, ParkedUnderTheLevelCacheUntilItsSoundAndParticlesEnd) {
    struct Case {
        const char* name;
        bool ownSource;
        std::vector<std::string> sounds;
        bool particles;       // start lifetime 0.6 s
        float life;           // seconds it stays after going off
        const char* oneShot;  // the clip of a one-shot sound object, or none
    };
    const Case cases[] = {
        {"own source, long sound", true, {"long"}, true, 2, nullptr},
        {"own source, no sounds", true, {}, true, 0.6f, nullptr},
        {"own source, nothing", true, {}, false, 0, nullptr},
        {"one-shot sound", false, {"thud"}, true, 0.6f, "thud"},
        {"no sounds", false, {}, true, 0.6f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& rocket = Create("Rocket");
        Explosion& blast = Blast();
        blast.GetTransform().SetParent(&rocket.GetTransform());
        for (const std::string& s : c.sounds) blast.explosionSounds.push_back(Asset<engine::AudioClip>(s));
        SceneObject& blastObject = blast.GetObject();
        auto* source = c.ownSource ? &blastObject.AddComponent<engine::AudioSource>() : nullptr;
        auto* fire = c.particles ? &blastObject.AddComponent<engine::ParticleSystem>() : nullptr;
        if (fire) {
            fire->startLifetime = 0.6f;
            fire->playOnCreation = false;
        }
        const engine::Ref<SceneObject> alive = &blastObject;
        Step();
        InFrame([&] { blast.StartExplode(); });

        engine::AudioSource* oneShot = nullptr;
        if (SceneObject* o = runtime.FindObject("Tarrow_OneShotSound"))
            oneShot = o->GetComponent<engine::AudioSource>();
        if (c.oneShot) {
            ASSERT_TRUE(oneShot);
            EXPECT_EQ(oneShot->clip.Get(), Asset<engine::AudioClip>(c.oneShot));
            EXPECT_TRUE(oneShot->IsPlaying());
        } else {
            EXPECT_FALSE(oneShot);
        }
        if (c.life == 0) {  // gone at the end of the frame in which it went off
            EXPECT_FALSE(alive);
        } else {
            ASSERT_TRUE(alive);
            EXPECT_EQ(blastObject.GetTransform().Parent(), &CacheRoot()->GetTransform());
            if (source) {
                EXPECT_EQ(source->output.Get(), Asset<engine::MixerGroup>("sfx"));
                EXPECT_EQ(source->spatialBlend, 1);
                EXPECT_EQ(source->IsPlaying(), !c.sounds.empty());
            }
            if (fire) {
                EXPECT_TRUE(fire->IsPlaying());
                EXPECT_FALSE(fire->looping);
            }
            Simulate(c.life - 0.05f);
            EXPECT_TRUE(alive);
            Simulate(0.1f);
            EXPECT_FALSE(alive);
        }
        runtime.Destroy(rocket);
        Step();
    }
}

}  // namespace
