/*
 * Fires hitscan shots with Trace() and checks the trail, muzzle flash, impact puff and hit marker
 * that follow. The constructor wires one gun's effects; each test then puts a target box on the
 * gun's line and traces. What the shot meets decides where the trail ends and whether the puff
 * plays, and the target's tag decides the marker. Trail and marker then run out as the fixture
 * steps game time on at 1/60 s a step.
 */
#include "engine/render/hitscan_effects.h"

#include "engine/render/particle_system.h"
#include "support/physics_fixture.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

// A gun at the origin looking along +z, its muzzle off to the side, with a
// flash, an impact puff and a hit marker as a level wires them.
class HitscanEffectsTest : public PhysicsTest {
protected:
    HitscanEffectsTest() {
        SceneObject& gun = Create("Gun");
        muzzle = &Create("Muzzle", &gun.GetTransform());
        muzzle->GetTransform().SetLocalPosition({-0.5f, -0.2f, 0.5f});
        // The flash is a child of the muzzle, so switching the muzzle off switches the flash off
        // with it. The impact has an object of its own and is not affected.
        flash = &Create("Flash", &muzzle->GetTransform()).AddComponent<ParticleSystem>();
        impact = &Create("Impact").AddComponent<ParticleSystem>();
        for (ParticleSystem* p : {flash, impact}) {
            p->looping = false;
            p->duration = 0.05f;
            p->Stop(true);  // added while enabled, it has played on creation
        }
        marker = &Create("HitMarker");
        marker->SetActive(false);
        effects = &Create("Effects").AddComponent<HitscanEffects>();
        effects->origin = gun.GetTransform();
        effects->muzzle = muzzle->GetTransform();
        effects->flash = *flash;
        effects->impact = *impact;
        effects->hitMarker = *marker;
        effects->markTags = {"Enemy", "Master_Enemy"};
        effects->missLength = 50;
        Step();
    }
    // Puts a 2 m cube on the gun's line, so its near face is 1 m before z: a target at 10 is hit
    // at 9.
    SceneObject& Target(const char* name, float z, const char* tag, int layer = 0, bool trigger = false) {
        SceneObject& o = Box(name, {0, 0, z}, {2, 2, 2});
        o.SetTag(tag);
        o.SetLayer(layer);
        o.GetComponent<BoxCollider>()->isTrigger = trigger;
        return o;
    }

    SceneObject* muzzle = nullptr;
    ParticleSystem* flash = nullptr;
    ParticleSystem* impact = nullptr;
    SceneObject* marker = nullptr;
    HitscanEffects* effects = nullptr;
};

TEST_F(HitscanEffectsTest, AShotShowsItsTrailFlashImpactAndOnATaggedTargetTheMarker) {
    struct Case {
        const char* what;
        const char* tag;
        int layer;
        bool trigger;
        float endZ;  // where the trail ends
        bool impact, marker;
    };
    // The first target shows that a trigger still counts as a hit. The last is passed over because
    // of its layer, so the trail runs the full missLength of 50 from the origin, and its Enemy tag
    // brings up no marker.
    const Case cases[] = {
        {"a zombie", "Enemy", 8, true, 9, true, true},
        {"a master zombie", "Master_Enemy", 0, false, 9, true, true},
        {"a crate", "Untagged", 0, false, 9, true, false},
        {"a volume queries skip, passed like the sky", "Enemy", kIgnoreRayCastLayer, true, 50, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& target = Target("Target", 10, c.tag, c.layer, c.trigger);
        effects->Trace();
        EXPECT_TRUE(effects->TrailVisible());
        EXPECT_NEAR(glm::distance(effects->TrailStart(), muzzle->GetTransform().Position()), 0, 1e-5f);
        EXPECT_NEAR(effects->TrailEnd().z, c.endZ, 1e-3f);
        EXPECT_TRUE(flash->IsPlaying());
        EXPECT_EQ(impact->IsPlaying(), c.impact);
        if (c.impact) {
            EXPECT_NEAR(impact->GetTransform().Position().z, 9 - 0.05f, 1e-3f) << "just off the face";
        }
        EXPECT_EQ(marker->ActiveSelf(), c.marker);

        // The trail goes after its time, the marker after its own, both in game time.
        Step(4);  // 1/15 s
        EXPECT_FALSE(effects->TrailVisible());
        EXPECT_EQ(marker->ActiveSelf(), c.marker);
        Step(12);  // 4/15 s
        EXPECT_FALSE(marker->ActiveSelf());

        // Destruction takes effect during the steps, so the next case meets its own target alone.
        // Both particle systems are stopped by hand, since the last case expects an impact that is
        // not playing.
        runtime.Destroy(target);
        Step(5);
        impact->Stop(true);
        flash->Stop(true);
    }
}

TEST_F(HitscanEffectsTest, APutAwayGunNeitherFlashesNorStartsTheTrail) {
    muzzle->SetActive(false);
    Target("Target", 10, "Untagged");
    effects->Trace();
    EXPECT_FALSE(flash->IsPlaying()) << "a flash kept for later would show when the gun comes back";
    EXPECT_EQ(effects->TrailStart(), Vec3(0)) << "from the origin";
    EXPECT_TRUE(impact->IsPlaying());
}

TEST_F(HitscanEffectsTest, AHitInsideTheMarkersTimeKeepsItShownItsWholeTime) {
    Target("Target", 10, "Enemy");
    effects->Trace();
    Step(12);  // 0.2 s
    effects->Trace();
    // This is 0.4 s after the first hit, later than the 4/15 s by which a single hit's marker has
    // gone, so the marker is still up only if the second hit restarted its time. Six more steps
    // make 0.3 s since that hit.
    Step(12);  // 0.2 s after the second hit
    EXPECT_TRUE(marker->ActiveSelf());
    Step(6);
    EXPECT_FALSE(marker->ActiveSelf());
}

}  // namespace
