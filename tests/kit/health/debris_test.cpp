/*
 * Checks the burst of a Debris object made by copying a template: the push on its pieces, its
 * place under the cache root, its sound, and its removal after a set time. The template tree is
 * built once per fixture and Burst copies it, so changes to the copies must go through Template()
 * before Burst is called. Times are checked just before and just after a limit, since simulation
 * advances in steps.
 */
#include "kit/health/debris.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/kit_fixture.h"

using Tarrow::Debris;

namespace {

class DebrisTest : public kit_testing::KitTest {
protected:
    // The three pieces cover the cases of the push: mass below 1, mass above 1, and a kinematic
    // body that must not move. They sit 1 m from the centre in different directions, so their 0.2
    // m boxes don't touch.
    DebrisTest() {
        runtime.AddService<engine::PhysicsWorld>(runtime);
        engine::SceneObject& root = m_template.Add("Crate_Debris");
        root.AddComponent<Debris>();
        Piece("Light", {1, 0, 0}, 0.5f);
        Piece("Heavy", {-1, 0, 0}, 4);
        Piece("Fixed", {0, 0, 1}, 1).GetComponent<engine::RigidBody>()->isKinematic = true;
    }

    engine::SceneObject& Template() const { return m_template.Root(); }
    // A copy at (0, 10, 0) under `parent`, as a death spawn makes one.
    engine::SceneObject& Burst(engine::Transform* parent = nullptr) {
        return runtime.Copy(Template(), {0, 10, 0}, engine::IdentityRotation(), parent);
    }
    // The name must be that of a direct child, since the result of Find is used at once.
    static engine::SceneObject& Part(engine::SceneObject& debris, const char* name) {
        return debris.GetTransform().Find(name)->GetObject();
    }
    static bool ColliderOn(engine::SceneObject& debris, const char* name) {
        return Part(debris, name).GetComponent<engine::Collider>()->IsEnabled();
    }

private:
    // Hangs the piece under the template's root, so the root has to be added first. The position
    // is local: Fixed at (0, 0, 1) ends at (0, 10, 1) in a copy made at height 10.
    engine::SceneObject& Piece(const char* name, engine::Vec3 position, float mass) {
        engine::SceneObject& o = m_template.Add(name, &m_template.Root());
        o.GetTransform().SetLocalPosition(position);
        o.AddComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        o.AddComponent<engine::RigidBody>().mass = mass;
        return o;
    }
    engine::ObjectTree m_template;
};

TEST_F(DebrisTest, PiecesArePushedFromTheCentreByTheirMassBeforeTheyMove) {
    engine::SceneObject& debris = Burst();
    Step(1, 0.02f);  // one physics step
    // strength 2 x 1.75, divided by a mass above 1; 1 m out of 4 keeps 3/4 of
    // it; pushed from 5/15 m below the centre.
    const float length = std::sqrt(1 + (1 / 3.0f) * (1 / 3.0f));
    // Sideways and upward shares of a direction of (1, 1/3) scaled to length 1, each times the 3/4
    // left by distance: about 0.712 and 0.237.
    const float sideways = 0.75f / length;
    const float lift = 0.75f * (1 / 3.0f) / length;
    const float gravity = 9.81f * 0.02f;
    struct Case {
        const char* piece;
        float strength;
        float mass;
        float sign;
    };
    // Mass counts twice for Heavy: 3.5 / 4 = 0.875 is its strength, and dividing by mass again
    // gives about 0.16 m/s sideways. Light keeps the full 3.5 and reaches about 4.98 m/s.
    const Case cases[] = {{"Light", 3.5f, 0.5f, 1}, {"Heavy", 0.875f, 4, -1}};
    for (const Case& c : cases) {
        const engine::Vec3 v = Part(debris, c.piece).GetComponent<engine::RigidBody>()->Velocity();
        EXPECT_NEAR(v.x, c.sign * c.strength * sideways / c.mass, 1e-3f) << c.piece;
        EXPECT_NEAR(v.y, c.strength * lift / c.mass - gravity, 1e-3f) << c.piece;
        EXPECT_NEAR(v.z, 0, 1e-4f) << c.piece;
    }
    EXPECT_EQ(Part(debris, "Fixed").GetTransform().Position(), engine::Vec3(0, 10, 1));
}

TEST_F(DebrisTest, TheCopyLiesInTheLevelCacheAndGoesWithItsSoundAfterItsLifetime) {
    auto& crash = runtime.Assets().Add<engine::AudioClip>("crash");
    crash.length = 1;
    // Set on the template before the copy is made, so that the copy starts with it.
    Template().GetComponent<Debris>()->crashSound = &crash;
    engine::SceneObject& body = Create("Barrel");
    engine::SceneObject& debris = Burst(&body.GetTransform());
    // The burst was asked for under Barrel but must leave it, so that destroying the body doesn't
    // take the debris along.
    EXPECT_EQ(debris.GetTransform().Parent(), &CacheRoot()->GetTransform());
    ASSERT_TRUE(debris.GetTransform().Find("Tarrow_OneShotSound"));
    // Turns false once the object is destroyed, which a plain reference can't show.
    const engine::Ref<engine::SceneObject> kept(debris);

    Simulate(6.9f);
    EXPECT_TRUE(ColliderOn(debris, "Light"));
    EXPECT_TRUE(ColliderOn(debris, "Fixed"));
    // Brings the time to 7.05 s. The colliders go off between 6.9 and 7.05 s, and the object
    // itself goes between 7.7 and 7.8 s.
    Simulate(0.15f);
    for (const char* piece : {"Light", "Heavy", "Fixed"}) EXPECT_FALSE(ColliderOn(debris, piece)) << piece;
    EXPECT_EQ(Part(debris, "Fixed").GetTransform().Position(), engine::Vec3(0, 10, 1));
    Simulate(0.65f);
    EXPECT_TRUE(kept);
    Simulate(0.1f);
    EXPECT_FALSE(kept);
}

TEST_F(DebrisTest, ActivatedAgainItBurstsAndCountsAfresh) {
    engine::SceneObject& debris = Burst();
    Simulate(5);
    debris.SetActive(false);
    // These 5 s bring the total to 10, past the lifetime, so the debris survives because time
    // spent inactive doesn't count.
    Simulate(5);
    // Back beside the centre, where the push reaches it (it has fallen far by now).
    Part(debris, "Light").GetTransform().SetPosition({1, 10, 0});
    engine::RigidBody& light = *Part(debris, "Light").GetComponent<engine::RigidBody>();
    debris.SetActive(true);
    Step(1, 0.02f);
    EXPECT_GT(light.Velocity().x, 4);  // pushed again
    // 6.82 s after the second activation the collider is still on, and at 7.12 s it is off. Had
    // the first 5 s been carried over, it would have gone off about 2 s in.
    Simulate(6.8f);
    EXPECT_TRUE(ColliderOn(debris, "Light"));
    Simulate(0.3f);
    EXPECT_FALSE(ColliderOn(debris, "Light"));
}

}  // namespace
