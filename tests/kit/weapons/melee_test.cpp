// The melee weapon's swing in the player's hands, through the input manager
// and the weapons manager: one blow per press, the damage record and hit
// effect on what it meets within its reach, the push on a loose body, and
// a trigger volume in the way.
#include "kit/weapons/melee.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/animation/clip_player.h"
#include "engine/physics/rigid_body.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "support/test_health.h"
#include "support/weapon_fixture.h"

namespace {

using Tarrow::Melee;
using Tarrow::WeaponsManager;

class MeleeTest : public kit_testing::WeaponTest {
protected:
    MeleeTest() {
        engine::SceneObject& root = Dormant("Slash");
        effect = &root.AddComponent<Tarrow::HitEffect>();
        knife = &MakeWeapon<Melee>("Knife", [this](Melee& m) {
            m.hitEffect = effect;
            // The model with its view, which plays a clip of a second only when told.
            engine::SceneObject& pivot = Create("Pivot", &m.GetTransform());
            engine::SceneObject& model = Create("Model", &pivot.GetTransform());
            auto& clip = runtime.Assets().Add<engine::AnimationClip>("Busy");
            clip.length = 1;
            model.AddComponent<engine::ClipPlayer>().clips = {&clip};
            view = &model.AddComponent<Tarrow::FirstPersonWeaponSway>();
            view->reloadClip = &clip;
        });
        MakeManager({knife});
        StepWhile(&Tarrow::FirstPersonWeaponSway::isChanging);
    }
    // Something to hit, on the camera's axis with its near face `distance` ahead.
    engine::SceneObject& Box(const std::string& name, float distance, float depth = 1, bool trigger = false) {
        engine::SceneObject& o = Create(name);
        o.SetActive(false);
        o.GetTransform().SetPosition({0, 1, distance + depth / 2});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {1, 1, depth};
        box.isTrigger = trigger;
        o.SetActive(true);
        return o;
    }
    kit_testing::TestCharacter& Target(float distance) {
        return Box("Zombie", distance).AddComponent<kit_testing::TestCharacter>();
    }
    void Swing() {
        HoldFire();
        Step();
        ReleaseFire();
        Step();
    }
    static int Slashes(const engine::SceneObject& on) {
        int n = 0;
        const engine::Transform& t = on.GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i)
            n += t.Child(i).GetObject().GetComponent<Tarrow::HitEffect>() != nullptr;
        return n;
    }
    bool CameraShook() const { return camera->GetTransform().LocalRotation() != engine::IdentityRotation(); }

    Tarrow::HitEffect* effect = nullptr;  // a template
    Melee* knife = nullptr;
    Tarrow::FirstPersonWeaponSway* view = nullptr;
};

TEST_F(MeleeTest, ASwingDamagesWhatItMeetsOncePerPressWithAHitEffectAndAShake) {
    kit_testing::TestCharacter& zombie = Target(1);
    Step(3);
    HoldFire();
    Step(60);  // a second of holding: one blow
    EXPECT_EQ(zombie.takeDamageCalls, 1);
    EXPECT_EQ(zombie.currentHealth, 55);
    const std::shared_ptr<Tarrow::DamageInfo> record = zombie.lastDamage();
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->damage(), 45);
    EXPECT_EQ(record->type(), Tarrow::EDamageType::Melee);
    EXPECT_EQ(record->source(), &body->GetTransform()) << "the weapon's root";
    EXPECT_EQ(record->owner(), player);
    EXPECT_EQ(Slashes(zombie.GetObject()), 1);
    EXPECT_TRUE(CameraShook());

    ReleaseFire();
    Step();
    HoldFire();
    Step();
    EXPECT_EQ(zombie.takeDamageCalls, 2) << "pressed again";
    EXPECT_EQ(Slashes(zombie.GetObject()), 2);
}

TEST_F(MeleeTest, PressingFireWhileTheViewPlaysAClipDoesNothing) {
    kit_testing::TestCharacter& zombie = Target(1);
    Step(3);
    view->PlayReloadAnimation();
    Step(30);
    ASSERT_TRUE(Tarrow::FirstPersonWeaponSway::isPlaying());
    Swing();
    EXPECT_EQ(zombie.takeDamageCalls, 0);
    EXPECT_FALSE(CameraShook());
    Step(30);
    ASSERT_FALSE(Tarrow::FirstPersonWeaponSway::isPlaying());
    Swing();
    EXPECT_EQ(zombie.takeDamageCalls, 1) << "once the clip is over";
}

TEST_F(MeleeTest, ASwingAtNothingWithinReachShakesOnlyAndATriggerInTheWayEndsItUnfelt) {
    kit_testing::TestCharacter& far = Target(3);  // beyond the 1.3 m reach from the muzzle
    Step(3);
    Swing();
    EXPECT_EQ(far.takeDamageCalls, 0);
    EXPECT_EQ(Slashes(far.GetObject()), 0);
    EXPECT_TRUE(CameraShook());

    Step(20);  // the shake is over
    camera->GetTransform().SetLocalRotation(engine::IdentityRotation());
    kit_testing::TestCharacter& near = Target(1.1f);
    engine::SceneObject& volume = Box("Volume", 0.8f, 0.2f, true);
    Step();
    Swing();
    Step(5);
    EXPECT_EQ(near.takeDamageCalls, 0);
    EXPECT_EQ(Slashes(near.GetObject()) + Slashes(volume), 0);
    EXPECT_FALSE(CameraShook());
}

TEST_F(MeleeTest, WithoutAMuzzleEveryPressIsReportedAndNothingIsHit) {
    kit_testing::TestCharacter& zombie = Target(1);
    knife->projectileOuter = nullptr;
    for (int i = 0; i < 2; ++i) Swing();
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>(2, "Projectile Outer is not setup! Erron in: Knife"));
    log.Clear();
    EXPECT_EQ(zombie.takeDamageCalls, 0);
}

// The push is hitForce x 1.75 over the mass, with masses below 1 counted as 1.
TEST_F(MeleeTest, ALooseBodyIsPushedAlongTheSwingByItsMass) {
    struct Case {
        float mass;
        float speed;  // m/s after the blow
    };
    for (const Case c : {Case{4, 50 * 1.75f / 4 / 4}, Case{0.5f, 50 * 1.75f / 0.5f}}) {
        SCOPED_TRACE(c.mass);
        engine::SceneObject& crate = Box("Crate", 0.8f);
        auto& rb = crate.AddComponent<engine::RigidBody>();
        rb.mass = c.mass;
        rb.useGravity = false;
        Step(3);
        Swing();
        Step(2);  // a physics step after the blow
        const engine::Vec3 v = rb.Velocity();
        EXPECT_NEAR(glm::length(v), c.speed, c.speed * 1e-3f);
        EXPECT_GT(glm::dot(v, knife->projectileOuter->Forward()), 0.999f * glm::length(v))
            << "along the swing";
        runtime.Destroy(crate);
        Step(20);
    }
}

}  // namespace
