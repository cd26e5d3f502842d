/*
 * Fires copies of projectile templates from the fixture's weapon and steps the physics to check
 * what they do to the things they meet: damage, decals, blasts, pushes, and arrows that stay in
 * their target. A test sets up a template and its targets, calls Fire, and finds the flying copy
 * by the template's name. StepWatcher records the copy's path step by step, Struck components
 * collect the hits, and BlastProbe collects blasts in a shared list. Names and that list outlast a
 * single shot, so tests that loop over cases remove their objects, step once, and clear the list
 * before they read it again.
 */
#include "kit/weapons/projectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "kit/weapons/explosion.h"
#include "support/projectile_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using kit_testing::BlastProbe;
using kit_testing::Signed;
using kit_testing::Struck;
using Tarrow::EProjectileSubType;
using Tarrow::EProjectileType;
using Tarrow::Projectile;

// Notes a projectile's segment and pose in every physics step; made before
// the projectile, it sees the projectile's previous step.
class StepWatcher : public engine::Component {
public:
    // Values are copied out in the step itself, because the projectile is usually destroyed before
    // the test looks at them.
    struct Seen {
        Vec3 prev, next, position, angles;
    };
    engine::Ref<Projectile> watched;
    std::vector<Seen> seen;
    void PhysicsStep() override {
        // The Ref turns null when the projectile is destroyed, so recording ends by itself while
        // the watcher lives on.
        if (const Projectile* p = watched.Get())
            seen.push_back({p->prevPosition, p->nextPosition, p->GetTransform().Position(),
                            p->GetTransform().LocalEulerAngles()});
    }
};

// Moves its object along x at a steady speed, as a kinematic platform would.
class Slider : public engine::Component {
public:
    void PhysicsStep() override {
        engine::Transform& t = GetTransform();
        // Adding the step time to x gives 1 m/s, the figure the arrow test counts on.
        t.SetPosition(t.Position() + Vec3(GetRuntime().GetTime().fixedDelta, 0, 0));
    }
};

class ProjectileFlightTest : public kit_testing::ProjectileTest {
protected:
    // The decal copy a hit left on the target, or null.
    static SceneObject* DecalOn(const SceneObject& target) {
        // The search runs over the target's own children, so a decal counts only if it was
        // attached to the thing that was hit and will move and vanish with it.
        engine::Transform* t = target.GetTransform().Find("Decal");
        return t ? &t->GetObject() : nullptr;
    }
};

TEST_F(ProjectileFlightTest, SimpleBulletChecksItsWholeStepAndHitsAThinWall) {
    // Assets that failed to load would make later checks fail for misleading reasons, so the test
    // stops here first.
    ASSERT_EQ(loadErrors, std::vector<std::string>{});
    Projectile& bullet = ProjectileTemplate("Bullet", EProjectileSubType::Bullet);
    bullet.speed = 50;
    bullet.damage = 60;
    firearm->addSpeed = 25;  // 75 m/s: 1.5 m in each physics step of 0.02 s
    firearm->addDamage = 5;
    // A 1 cm sheet at 10.7 m lies inside the eighth step's segment, between two positions.
    Struck& wall = Box("Sheet", 10.7f, 0.01f).AddComponent<Struck>();
    // Has to be created before the shot, so that its step runs ahead of the projectile's. The
    // projectile to watch can be set only after Fire has made it.
    StepWatcher& watcher = Create("Watcher").AddComponent<StepWatcher>();
    Fire(bullet);
    Projectile* flying = Live<Projectile>("Bullet");
    ASSERT_TRUE(flying);
    EXPECT_EQ(&flying->GetTransform().Root(), &flying->GetTransform());  // at the scene root
    watcher.watched = flying;
    Simulate(0.3f);

    // Seven full steps of 1.5 m reach 10.5 m, short of the sheet, and the eighth one hits.
    ASSERT_GE(watcher.seen.size(), 7u);
    // Record 0 is skipped: it shows the projectile as it was before its first move, with no full
    // segment yet.
    for (size_t i = 1; i < watcher.seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(watcher.seen[i].prev, watcher.seen[i].next), 1.5f, 1e-4f);
        EXPECT_LT(watcher.seen[i].position.z, 10.7f);  // never seen beyond the sheet
    }
    ASSERT_EQ(wall.hits.size(), 1u);
    // The template's 60 and the weapon's 5 add up to 65.
    EXPECT_FLOAT_EQ(wall.hits[0].damage, 65);
    EXPECT_EQ(wall.hits[0].type, Tarrow::EDamageType::Impact);
    EXPECT_EQ(wall.hits[0].owner, soldier);
    EXPECT_EQ(wall.hits[0].source, "Bullet");
    EXPECT_FALSE(runtime.FindObject("Bullet"));
    EXPECT_TRUE(DecalOn(wall.GetObject()));
}

// However fast, and wherever a thin plate falls against the steps of 0.02 s
// (its near face at a step's end, the step's end inside it, its back face at
// a step's end, mid-step), the bullet hits it once and goes no further.
TEST_F(ProjectileFlightTest, AFastBulletNeverPassesThroughAThinPlate) {
    Projectile& bullet = ProjectileTemplate("Bullet", EProjectileSubType::Bullet);
    // Longer than the 0.1 s simulated for a shot, so a bullet that is gone can have gone only
    // through its hit.
    bullet.lifetime = 1;
    for (const float speed : {100.0f, 1000.0f, 3000.0f}) {
        // From 2 m at 100 m/s up to 60 m at 3000 m/s, thousands of times the thickness of the
        // plate.
        const float stepLength = speed * runtime.GetTime().fixedDelta;
        for (const float thickness : {0.01f, 0.001f}) {
            for (const float shift : {0.0f, -thickness / 2, -thickness, stepLength / 2}) {
                SCOPED_TRACE(testing::Message() << speed << " m/s, " << thickness << " m, shifted " << shift);
                bullet.speed = speed;
                // The plate is placed relative to the end of the second step. At 100 m/s with a
                // thickness of 0.01 m and a shift of -0.01 m, its face is at 3.99 m and its back
                // at 4 m, exactly where the step ends.
                const float face = 2 * stepLength + shift;
                Struck& plate = Box("Plate", face, thickness).AddComponent<Struck>();
                StepWatcher& watcher = Create("Watcher").AddComponent<StepWatcher>();
                Fire(bullet);
                watcher.watched = Live<Projectile>("Bullet");
                ASSERT_TRUE(watcher.watched);
                Simulate(0.1f);
                EXPECT_EQ(plate.hits.size(), 1u);
                EXPECT_FALSE(runtime.FindObject("Bullet"));
                // The small allowance is for rounding, as the face is up to 150 m away at the
                // highest speed.
                for (const StepWatcher::Seen& s : watcher.seen) EXPECT_LE(s.position.z, face + 1e-3f);
                // The next round uses the same names, so this round's objects must be gone before
                // it starts, and the extra step lets the removal take effect.
                runtime.Destroy(plate.GetObject());
                runtime.Destroy(watcher.GetObject());
                Step();
            }
        }
    }
}

TEST_F(ProjectileFlightTest, RayIgnoresTriggersAndLayersOutsideTheWeaponsHitMask) {
    // The template's own mask (layer 0) would stop at the box; the weapon's (layer 3) is the one used.
    firearm->hitMask = engine::LayerMask::Of(3);
    // Three boxes stand in line, and the bullet should pass two of them. This one is on the
    // weapon's layer, so being a trigger is the one thing that lets the bullet through.
    SceneObject& trigger = Box("Trigger", 2);
    trigger.SetLayer(3);
    trigger.GetComponent<engine::BoxCollider>()->isTrigger = true;
    Struck& triggerHandler = trigger.AddComponent<Struck>();
    // A solid box left on the default layer, so here it is the mask alone that lets the bullet
    // through.
    Struck& box = Box("Box", 4).AddComponent<Struck>();
    SceneObject& wallObject = Box("Wall", 6);
    wallObject.SetLayer(3);
    Struck& wall = wallObject.AddComponent<Struck>();
    Fire(ProjectileTemplate("Bullet", EProjectileSubType::Bullet));
    Simulate(0.2f);

    EXPECT_TRUE(triggerHandler.hits.empty());
    EXPECT_TRUE(box.hits.empty());
    EXPECT_EQ(wall.hits.size(), 1u);
    // A box that was passed must not carry a mark either, as decals are placed apart from the
    // damage.
    EXPECT_FALSE(DecalOn(box.GetObject()));
}

TEST_F(ProjectileFlightTest, HitTextureIsShownBySubTypeAndTargetKind) {
    // A wall has no damage handler at all. A crate has one that is neither a player nor an npc.
    enum Kind { kPlayer, kNpc, kWall, kCrate };
    struct Case {
        EProjectileSubType subType;
        Kind kind;
        bool texture;
    };
    // Read as rules: a bullet marks everything but players and npcs, while arrows and rockets mark
    // just the things that take damage and are not characters.
    const Case cases[] = {
        {EProjectileSubType::Bullet, kPlayer, false}, {EProjectileSubType::Bullet, kNpc, false},
        {EProjectileSubType::Bullet, kWall, true},    {EProjectileSubType::Bullet, kCrate, true},
        {EProjectileSubType::Arrow, kPlayer, false},  {EProjectileSubType::Arrow, kNpc, false},
        {EProjectileSubType::Arrow, kWall, false},    {EProjectileSubType::Arrow, kCrate, true},
        {EProjectileSubType::Rocket, kPlayer, false}, {EProjectileSubType::Rocket, kNpc, false},
        {EProjectileSubType::Rocket, kWall, false},   {EProjectileSubType::Rocket, kCrate, true},
    };
    const engine::Texture* dust = Asset<engine::Texture>("dust");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << static_cast<int>(c.subType) << " kind " << c.kind);
        SceneObject& target = Box("Target", 5);
        // The target needs a material the hit can look up; for stone the texture expected is dust.
        target.AddComponent<engine::Renderer>().sharedMaterials = {Asset<engine::Material>("stone")};
        Struck* handler = c.kind == kWall ? nullptr : &target.AddComponent<Struck>();
        if (handler) {
            handler->player = c.kind == kPlayer;
            handler->npc = c.kind == kNpc;
        }
        Projectile& shot = ProjectileTemplate("Shot", c.subType);
        shot.GetObject().AddComponent<engine::AudioSource>();
        shot.GetObject().AddComponent<engine::BoxCollider>().size = Vec3(0.02f);  // an arrow sticks by it
        Fire(shot);
        Simulate(0.2f);

        if (handler) {
            EXPECT_EQ(handler->hits.size(), 1u);
        }
        SceneObject* decal = DecalOn(target);
        // A decal is left in all twelve cases. Where no texture is to show it is still there, but
        // fully transparent, so the checks look at its material and not at its existence.
        ASSERT_TRUE(decal);
        const engine::Material& material = decal->GetComponent<engine::Renderer>()->GetMaterial();
        EXPECT_EQ(material.mainTexture.Get() == dust, c.texture);
        EXPECT_EQ(material.color.a > 0, c.texture);
        // The decal is a child of the target and goes with it, so the next case cannot find an old
        // one.
        runtime.Destroy(target);
        Step();
    }
}

TEST_F(ProjectileFlightTest, EndOfFlightIsABlastOneMetreBackFromTheLastRayEnd) {
    struct Case {
        const char* name;
        bool wall;
    };
    // Layers 0 and 2: the wall on layer 0 can still be hit, and the value is unusual enough to
    // prove that the blast received the weapon's mask and not some default.
    firearm->hitMask = engine::LayerMask{0b101};
    for (const Case c : {Case{"lifetime", false}, Case{"hit", true}}) {
        SCOPED_TRACE(c.name);
        // The list is shared by all the probes, so blasts of the previous case would be counted
        // again.
        BlastProbe::shots.clear();
        Struck* wall = c.wall ? &Box("Wall", 6).AddComponent<Struck>() : nullptr;
        Projectile& bullet = ProjectileTemplate("Bullet", EProjectileSubType::Bullet);
        bullet.lifetime = 0.5f;
        bullet.explosionObject = &BlastTemplate();
        Fire(bullet);
        // Tells the probe which projectile's ray end to note with the blast. The copy exists only
        // after Fire, so this cannot be set earlier.
        BlastProbe::from = Live<Projectile>("Bullet");
        const double launched = Now();
        Simulate(0.6f);

        ASSERT_EQ(BlastProbe::shots.size(), 1u);
        const BlastProbe::Shot& blast = BlastProbe::shots[0];
        // The shot flies along z, so one metre back means one less in z: a hit on the wall at 6
        // puts the blast at 5, in front of the face and not inside it.
        EXPECT_NEAR(glm::distance(blast.position, blast.projectileEnd - Vec3(0, 0, 1)), 0, 1e-4f);
        EXPECT_EQ(blast.mask, 0b101u);
        EXPECT_EQ(blast.owner, soldier);
        EXPECT_FALSE(runtime.FindObject("Bullet"));
        if (wall) {
            // The blast takes the place of the impact: no damage of its own, no decal.
            EXPECT_NEAR(blast.projectileEnd.z, 6, 1e-4f);
            // At 75 m/s the 6 m take 0.08 s, so a blast this early comes from the hit and not from
            // the lifetime of 0.5 s.
            EXPECT_LT(blast.time - launched, 0.2);
            EXPECT_TRUE(wall->hits.empty());
            EXPECT_FALSE(DecalOn(wall->GetObject()));
            runtime.Destroy(wall->GetObject());
        } else {
            // 0.5 s of flight at 75 m/s, the last ray ending where the bullet was.
            EXPECT_NEAR(blast.time - launched, 0.5, 1.0 / 60);
            // That is 37.5 m, give or take one physics step of 1.5 m.
            EXPECT_NEAR(blast.projectileEnd.z, 75 * 0.5f, 1.5f);
        }
        Step();
    }
}

TEST_F(ProjectileFlightTest, TheKitsExplosionAtAHitCreditsTheShooterOnTheWeaponsMask) {
    SceneObject& blast = Dormant("Blast");
    Tarrow::Explosion& explosion = blast.AddComponent<Tarrow::Explosion>();
    // With a radius of 3 m and a distance of 1 m, a third of the damage is lost on the way, which
    // gives the two thirds expected below.
    explosion.radius = 3;
    explosion.hitMask = engine::LayerMask::Of(7);  // the weapon's mask replaces it
    Projectile& rocket = ProjectileTemplate("Rocket", EProjectileSubType::Rocket);
    rocket.explosionObject = &blast;
    rocket.GetObject().AddComponent<engine::AudioSource>();
    Struck& wall = Box("Wall", 6).AddComponent<Struck>();
    Fire(rocket);
    Simulate(0.2f);

    // From 1 m before the wall, the sight ray meets its face at 1 m: two thirds of the damage.
    ASSERT_EQ(wall.hits.size(), 1u);
    // The one hit recorded is the explosion's, so the rocket dealt no impact damage besides.
    EXPECT_EQ(wall.hits[0].type, Tarrow::EDamageType::Explosion);
    EXPECT_EQ(wall.hits[0].owner, soldier);
    EXPECT_NEAR(wall.hits[0].damage, explosion.damage * 2 / 3, 0.01f);
    EXPECT_FALSE(runtime.FindObject("Rocket"));
}

TEST_F(ProjectileFlightTest, WithoutBlastTheLifetimeEndRemovesTheProjectile) {
    Projectile& bullet = ProjectileTemplate("Bullet", EProjectileSubType::Bullet);
    bullet.lifetime = 0.25f;
    Fire(bullet);
    // Looks at 0.2 s and at 0.3 s, on either side of the lifetime of 0.25 s.
    Simulate(0.2f);
    EXPECT_TRUE(runtime.FindObject("Bullet"));
    Simulate(0.1f);
    EXPECT_FALSE(runtime.FindObject("Bullet"));
}

TEST_F(ProjectileFlightTest, GrenadeBouncesWithItsSoundOnFastContactsAndExplodesAtTheFuseOrTheContact) {
    struct Case {
        const char* name;
        float speed;
        bool impactAfterHit;
        bool audioSource;
        int sounds;        // bounce sounds heard at the contact
        double blastTime;  // after launch
    };
    // The slow case proves that a weak contact stays silent, and the third that a missing audio
    // source is reported and made up for. With impactAfterHit the contact sets off the blast at
    // once, so no bounce is heard and the fuse does not matter.
    const Case cases[] = {
        {"fast", 3, false, true, 1, 1.0},
        {"slow", 0.3f, false, true, 0, 1.0},
        {"no source", 3, false, false, 1, 1.0},
        {"impact", 3, true, true, 0, 0.1},  // the launch impulse acts in the next frame's step
    };
    // The gun points down from 0.25 m (the muzzle's own angles are restored after every shot).
    firearm->GetTransform().SetLocalPosition({0, 0.25f, 0});
    firearm->GetTransform().SetForward({0, -1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlastProbe::shots.clear();
        SceneObject& floor = Create("Floor");
        // The box is 1 m high with its centre at -0.5, so its top lies at 0. From 0.25 m, less the
        // sphere's radius of 0.05 m, the grenade has 0.2 m to fall.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {4, 1, 4};
        Projectile& grenade = ProjectileTemplate("HandGrenade", EProjectileSubType::Throw);
        grenade.speed = c.speed;  // a body of 1 kg: the launch speed
        grenade.lifetime = 1;
        grenade.impactAfterHit = c.impactAfterHit;
        grenade.sound = Asset<engine::AudioClip>("thud");
        grenade.explosionObject = &BlastTemplate();
        grenade.GetObject().AddComponent<engine::SphereCollider>().radius = 0.05f;
        grenade.GetObject().AddComponent<engine::RigidBody>().isKinematic = true;  // the launch frees it
        if (c.audioSource) grenade.GetObject().AddComponent<engine::AudioSource>();
        // Messages of the previous case would otherwise be taken for warnings of this launch.
        log.Clear();
        Fire(grenade);
        const double launched = Now();
        Projectile* flying = Live<Projectile>("HandGrenade");
        ASSERT_TRUE(flying);
        EXPECT_EQ(flying->type, EProjectileType::Ballistic);
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
                  c.audioSource
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{"AudioSource is not found! Warning in HandGrenade"});
        engine::AudioSource* source = flying->GetComponent<engine::AudioSource>();
        // Holds for the case without a source too: the launch adds one to the copy after its
        // warning.
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->loop);
        EXPECT_FLOAT_EQ(source->spatialBlend, 1);

        // 0.2 m to fall at 0.85 to 1.15 times the speed: the contact comes within 0.8 s.
        const engine::Ref<engine::AudioSource> heard = source;
        int sounds = 0;
        // Runs past the fuse of 1 s, so that both a bounce and the blast fall inside the loop.
        while (Now() - launched < 1.2) {
            Step();
            if (const engine::AudioSource* s = heard.Get()) sounds = std::max(sounds, s->OneShotCount());
        }
        EXPECT_EQ(sounds, c.sounds);
        ASSERT_EQ(BlastProbe::shots.size(), 1u);
        // A fuse may be late by one frame. A contact depends on the launch speed drawn, so it gets
        // a wider margin.
        EXPECT_NEAR(BlastProbe::shots[0].time - launched, c.blastTime,
                    c.impactAfterHit ? 0.05 : 1.0 / 60 + 1e-3);
        EXPECT_FALSE(runtime.FindObject("HandGrenade"));
        runtime.Destroy(floor);
        Step();
    }
}

TEST_F(ProjectileFlightTest, RocketWobblesHalfADegreeEachStepTheSameWayAboutBothAxes) {
    struct Case {
        Tarrow::EResetModes reset;
        bool showsWobble;  // the angles between steps
    };
    // UpdateStart clears the last wobble at the start of the next step, so a watcher sees it in
    // between. UpdateEnd clears it before the step is over, so the angles read as zero and the
    // wobble shows only in the path.
    for (const Case c :
         {Case{Tarrow::EResetModes::UpdateStart, true}, Case{Tarrow::EResetModes::UpdateEnd, false}}) {
        SCOPED_TRACE(static_cast<int>(c.reset));
        Projectile& rocket = ProjectileTemplate("Rocket", EProjectileSubType::Rocket);
        rocket.type = EProjectileType::Ballistic;  // overwritten: rockets move themselves
        // Equal noise about x and y, and none about z, so the rocket must not roll.
        rocket.noise = {2, 2, 0};
        rocket.resetAngles = c.reset;
        rocket.sound = Asset<engine::AudioClip>("long");
        rocket.GetObject().AddComponent<engine::AudioSource>();
        StepWatcher& watcher = Create("Watcher").AddComponent<StepWatcher>();
        Fire(rocket);
        Projectile* flying = Live<Projectile>("Rocket");
        ASSERT_TRUE(flying);
        EXPECT_EQ(flying->type, EProjectileType::Simple);
        const engine::AudioSource& flightSound = *flying->GetComponent<engine::AudioSource>();
        EXPECT_TRUE(flightSound.loop);
        EXPECT_EQ(flightSound.clip.Get(), Asset<engine::AudioClip>("long"));
        EXPECT_TRUE(flightSound.IsPlaying());
        watcher.watched = flying;
        Simulate(0.5f);

        // Half a second holds about 25 steps of 0.02 s; the check allows for a few less.
        ASSERT_GE(watcher.seen.size(), 20u);
        int turnsUp = 0;
        // Starts at 2 because a move needs the record before it, and record 0 shows the rocket
        // before it first moved.
        for (size_t i = 2; i < watcher.seen.size(); ++i) {
            SCOPED_TRACE(i);
            const Vec3 angles = watcher.seen[i].angles;
            const Vec3 moved = watcher.seen[i].position - watcher.seen[i - 1].position;
            EXPECT_NEAR(glm::length(moved), 1.5f, 1e-4f);
            // The move of a step follows the wobble of that step.
            const float pitch = std::asin(-moved.y / 1.5f) * 57.29578f;
            // The angle is worked back from the path: half a degree over a step of 1.5 m is about
            // 0.013 m up or down. A positive angle about x points the nose down, hence the minus
            // sign in front of moved.y.
            EXPECT_NEAR(std::abs(pitch), 0.5f, 0.01f);
            if (c.showsWobble) {
                EXPECT_NEAR(std::abs(Signed(angles.x)), 0.5f, 1e-3f);
                // Both axes get the same sign in a step, so the rocket swings along one diagonal
                // and not in all four directions.
                EXPECT_NEAR(Signed(angles.y), Signed(angles.x), 1e-3f);
                EXPECT_NEAR(Signed(angles.z), 0, 1e-3f);
                EXPECT_NEAR(Signed(angles.x), pitch, 0.01f);
            } else {
                EXPECT_NEAR(glm::length(Vec3(Signed(angles.x), Signed(angles.y), Signed(angles.z))), 0,
                            1e-3f);
            }
            turnsUp += pitch < 0;
        }
        // Both ways turn up, each about as often as the other.
        EXPECT_GT(turnsUp, 2);
        // Two records fewer than were seen are compared, so this bound asks for at least three
        // turns down, just as the line above asks for at least three up.
        EXPECT_LT(turnsUp, static_cast<int>(watcher.seen.size()) - 4);
        runtime.Destroy(watcher.GetObject());
        // The rocket met nothing and is still flying. Left alone, it could be found by name in
        // place of the next case's rocket.
        runtime.Destroy(flying->GetObject());
        Step();
    }
}

TEST_F(ProjectileFlightTest, ArrowInAMovingTargetStaysAttachedAsAnEnabledPickup) {
    struct Case {
        const char* name;
        EProjectileType type;
        bool collider;
    };
    // An arrow sticks by its collider whether it moves itself or flies as a body. The last case
    // shows what happens when it has none.
    const Case cases[] = {{"simple", EProjectileType::Simple, true},
                          {"ballistic", EProjectileType::Ballistic, true},
                          {"no collider", EProjectileType::Simple, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& target = Box("Target", 3);
        target.AddComponent<engine::RigidBody>().isKinematic = true;
        target.AddComponent<Slider>();
        Projectile& arrow = ProjectileTemplate("Arrow", EProjectileSubType::Arrow);
        arrow.type = c.type;
        arrow.speed = 30;
        // Longer than the 1.3 s simulated, so the lifetime does not take the arrow away before the
        // checks.
        arrow.lifetime = 5;
        arrow.GetObject().AddComponent<kit_testing::PickupProbe>();
        if (c.collider) arrow.GetObject().AddComponent<engine::BoxCollider>().size = {0.02f, 0.02f, 0.5f};
        if (c.type == EProjectileType::Ballistic) arrow.GetObject().AddComponent<engine::RigidBody>();
        log.Clear();
        Fire(arrow);
        // A Ref, because the checks below must see whether the arrow still exists.
        const engine::Ref<Projectile> flying = Live<Projectile>("Arrow");
        ASSERT_TRUE(flying);
        // In flight it neither collects nor collides.
        EXPECT_FALSE(flying->GetComponent<kit_testing::PickupProbe>()->IsEnabled());
        if (c.collider) {
            EXPECT_FALSE(flying->GetComponent<engine::BoxCollider>()->IsEnabled());
        }
        Simulate(0.3f);

        // Without a collider the arrow cannot stay in the target: it is destroyed with a message,
        // although the hit has left its decal.
        if (!c.collider) {
            EXPECT_EQ(
                log.Count("Collider is not found! Projectile(Arrow) has been destroyed! Warning in Arrow"),
                1);
            EXPECT_FALSE(flying);
            EXPECT_TRUE(DecalOn(target));
            runtime.Destroy(target);
            Step();
            continue;
        }
        ASSERT_TRUE(flying);
        EXPECT_EQ(flying->GetTransform().Parent(), &target.GetTransform());
        EXPECT_FALSE(flying->movement);
        EXPECT_TRUE(flying->GetComponent<kit_testing::PickupProbe>()->IsEnabled());
        EXPECT_TRUE(flying->GetComponent<engine::BoxCollider>()->IsEnabled());
        // A stuck body must be out of the simulation, or gravity would pull it away from the
        // target it hangs on.
        if (c.type == EProjectileType::Ballistic) {
            const engine::RigidBody& body = *flying->GetComponent<engine::RigidBody>();
            EXPECT_TRUE(body.isKinematic);
            EXPECT_FALSE(body.useGravity);
        }
        // Measured once the arrow is stuck, and compared again after a second of movement, to show
        // that it keeps its place on the target.
        const Vec3 offset = flying->GetTransform().Position() - target.GetTransform().Position();
        EXPECT_NEAR(flying->GetTransform().Position().z, 3, 0.05f);
        const float targetX = target.GetTransform().Position().x;
        Simulate(1);
        // The target covers 1 m in that second; the check asks for 0.9 m, so a step more or less
        // does not matter.
        EXPECT_GT(target.GetTransform().Position().x, targetX + 0.9f);
        EXPECT_NEAR(
            glm::distance(flying->GetTransform().Position() - target.GetTransform().Position(), offset), 0,
            1e-4f);
        // Taken out of the hierarchy with its target, it goes at once.
        target.SetActive(false);
        // One step is enough, although most of the arrow's lifetime of 5 s is still left.
        Step();
        EXPECT_FALSE(flying);
        runtime.Destroy(target);
        Step();
    }
}

TEST_F(ProjectileFlightTest, HitPushesALooseBodyByDamageSquaredOverFiftyOverItsMass) {
    struct Case {
        float mass;
        bool kinematic;
        float speed;  // 65² / 50 = 84.5 over the mass (at least 1), then over the mass again
    };
    // For 10 kg, 84.5 / 10 = 8.45, and divided by the mass again 0.845. For 0.5 kg the first
    // divisor is raised to 1, so 84.5 stays, and 84.5 / 0.5 = 169. A kinematic body is not pushed
    // at all.
    for (const Case c : {Case{10, false, 0.845f}, Case{0.5f, false, 169}, Case{10, true, 0}}) {
        SCOPED_TRACE(c.mass);
        SceneObject& crate = Box("Crate", 4, 1);
        engine::RigidBody& body = crate.AddComponent<engine::RigidBody>();
        body.mass = c.mass;
        body.isKinematic = c.kinematic;
        Fire(ProjectileTemplate("Bullet", EProjectileSubType::Bullet));
        Simulate(0.1f);
        // The margin is a thousandth of the expected speed, so it is zero for the kinematic body,
        // whose speed must be exactly 0.
        EXPECT_NEAR(body.Velocity().z, c.speed, c.speed * 1e-3f);
        EXPECT_NEAR(body.Velocity().x, 0, 1e-4f);
        runtime.Destroy(crate);
        Step();
    }
}

}  // namespace
