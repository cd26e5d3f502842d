// The HUD's damage displays through the frame loop: the pain screen and its
// pointer when the player character is hit, the hit marker when the
// player's damage lands, the crosshair colour the player camera picks for
// what is in its aim, and what the player's death leaves of them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kit/health/damage/damage_settings.h"
#include "kit/health/player_character.h"
#include "support/rig_fixture.h"
#include "support/test_health.h"

namespace {

using Tarrow::DamageInfo;
using Tarrow::DamageSettings;
using Tarrow::ECrosshairColor;
using Tarrow::EDamageType;
using Tarrow::HudElements;
using Tarrow::PlayerCharacter;

DamageSettings::Indication g_indication = DamageSettings::ForAll;

// The player "Player" at the origin facing +z, its camera at eye height,
// and the HUD. Pain fades at 1 alpha per second after a 1.75 s hold.
class HudDamageTest : public kit_testing::RigTest {
protected:
    HudDamageTest()
        : physics(runtime.AddService<engine::PhysicsWorld>(runtime)), hud(MakeHud([](HudElements& h) {
              h.crosshair.onDamageColor = {1, 0, 0, 1};
          })) {
        g_indication = DamageSettings::ForAll;
        m_previous = DamageSettings::Install({[] { return g_indication; }, nullptr});
        engine::SceneObject& body = Create("Player");
        player = &body.AddComponent<PlayerCharacter>();
        player->destroyBodyDelay = 60;  // the body stays for the test
        MakeCamera(&body.GetTransform());
        source = &Create("Source").GetTransform();
        Step();
    }
    ~HudDamageTest() override { DamageSettings::Install(m_previous); }

    // An impact from `source`, which always hurts enough to show the pain.
    void HitPlayer(float damage = 1) {
        player->TakeDamage(std::make_shared<DamageInfo>(damage, source, nullptr, EDamageType::Impact));
    }
    float Pain() const { return hud.healthBar.painScreen->color.a; }
    float Pointer() const { return hud.healthBar.painPointer->color.a; }
    float Marker() const { return hud.crosshair.damageIndicator->color.a; }

    engine::PhysicsWorld& physics;
    HudElements& hud;
    PlayerCharacter* player = nullptr;
    engine::Transform* source = nullptr;

private:
    DamageSettings::Source m_previous;
};

TEST_F(HudDamageTest, ASecondHitRestartsThePainAtFullColourWithANewHold) {
    source->SetPosition({0, 0, -5});
    HitPlayer();
    EXPECT_EQ(hud.healthBar.painScreen->color, engine::Color::Red());
    Simulate(2.05f);  // the hold, then about 0.3 s of the fade
    ASSERT_NEAR(Pain(), 0.7f, 0.05f);
    ASSERT_NEAR(Pointer(), 0.7f, 0.05f);

    HitPlayer();
    EXPECT_EQ(Pain(), 1);
    EXPECT_EQ(Pointer(), 1);
    Simulate(1.7f);
    EXPECT_EQ(Pain(), 1);  // a whole new hold
    Simulate(0.3f);
    EXPECT_NEAR(Pain(), 0.75f, 0.05f);
    Simulate(1);
    EXPECT_LE(Pain(), 0);
    EXPECT_LE(Pointer(), 0);
}

TEST_F(HudDamageTest, ThePainPointerSitsOnItsCircleTowardsTheSourceAndPointsOutwards) {
    struct Case {
        const char* what;
        float yaw;              // the player's
        engine::Vec3 source;    // where the damage came from
        engine::Vec2 position;  // of the pointer, from the screen centre
    };
    const Case cases[] = {
        {"behind", 0, {0, 0, -5}, {0, -175}},
        {"ahead", 0, {0, 0, 8}, {0, 175}},
        {"right", 0, {3, 0, 0}, {175, 0}},
        {"left", 0, {-3, 0, 0}, {-175, 0}},
        {"ahead of a player facing +x", 90, {4, 1, 0}, {0, 175}},
        {"behind-right", 0, {2, 0, -2}, {123.74f, -123.74f}},
    };
    for (const Case& c : cases) {
        Step(300);  // the last pain has gone
        player->GetTransform().SetEulerAngles({0, c.yaw, 0});
        source->SetPosition(c.source);
        HitPlayer();
        const engine::Image& pointer = *hud.healthBar.painPointer;
        const engine::Vec2 at = pointer.Rectangle()->anchoredPosition;
        EXPECT_NEAR(at.x, c.position.x, 0.01f) << c.what;
        EXPECT_NEAR(at.y, c.position.y, 0.01f) << c.what;
        // The pointer's up axis (its tip) turned to point away from the centre.
        const engine::Vec3 tip = pointer.GetTransform().LocalRotation() * engine::kUp;
        EXPECT_NEAR(tip.x, c.position.x / 175, 1e-4f) << c.what;
        EXPECT_NEAR(tip.y, c.position.y / 175, 1e-4f) << c.what;
        EXPECT_EQ(Pointer(), 1) << c.what;
    }
}

TEST_F(HudDamageTest, DamageWithoutASourceShowsThePainScreenButNoPointer) {
    player->TakeDamage(std::make_shared<DamageInfo>(1, nullptr, nullptr, EDamageType::Impact));
    EXPECT_EQ(Pain(), 1);
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_EQ(Pointer(), 0) << frame;
        Step();
    }
    EXPECT_LT(Pain(), 1);  // fading
}

TEST_F(HudDamageTest, TheHitMarkerFadesInAsManySecondsAsItsAlpha) {
    kit_testing::TestCharacter& enemy = Create("Enemy").AddComponent<kit_testing::TestCharacter>();
    const float dt = 1.0f / 60;
    for (const float alpha : {1.0f, 0.5f, 0.25f}) {
        hud.crosshair.onDamageColor = {1, 0, 0, alpha};
        Step(100);
        // Found as the damage path's hit marker: the HUD is the scene's IDamageIndicator.
        enemy.TakeDamage(std::make_shared<DamageInfo>(1, nullptr, player, EDamageType::Impact));
        ASSERT_GT(Marker(), 0) << alpha;
        EXPECT_EQ(hud.crosshair.damageIndicator->color.r, 1);
        int frames = 0;
        while (Marker() > 0 && frames < 1000) {
            Step();
            ++frames;
        }
        EXPECT_NEAR(static_cast<float>(frames + 1) * dt, alpha, 1.01f * dt) << alpha;
    }
}

TEST_F(HudDamageTest, AtDeathThePainScreenStaysAndNoFadeResumes) {
    kit_testing::TestCharacter& enemy = Create("Enemy").AddComponent<kit_testing::TestCharacter>();
    source->SetPosition({0, 0, -5});
    HitPlayer();
    enemy.TakeDamage(std::make_shared<DamageInfo>(1, nullptr, player, EDamageType::Impact));
    Simulate(0.4f);
    const float marker = Marker();
    ASSERT_GT(marker, 0);
    HitPlayer(1000);
    ASSERT_FALSE(player->isAlive());
    EXPECT_EQ(hud.healthBar.painScreen->color, engine::Color::Red());
    EXPECT_FALSE(hud.crosshair.pointRT->GetObject().ActiveSelf());
    EXPECT_FALSE(hud.healthBar.healthPanel->GetObject().ActiveSelf());

    // Later hits on either side find the player dead.
    hud.ShowDamegeIndicator();
    HudElements::ShowPainScreen();
    Simulate(4);
    EXPECT_EQ(hud.healthBar.painScreen->color, engine::Color::Red());
    EXPECT_EQ(Marker(), marker);
}

// The player camera colours the crosshair by the handler its aim ray hits,
// in each physics step.
TEST_F(HudDamageTest, TheAimColoursTheCrosshairAsTheDamageIndicationSays) {
    enum Target { Crate, Enemy, DeadEnemy, OtherPlayer, Wall };
    struct Case {
        DamageSettings::Indication indication;
        Target target;
        ECrosshairColor colour;
    };
    using Tarrow::ECrosshairColor::Damager, Tarrow::ECrosshairColor::Normal;
    const Case cases[] = {
        {DamageSettings::ForAll, Crate, Damager},
        {DamageSettings::ForAll, Enemy, Damager},
        {DamageSettings::ForAll, DeadEnemy, Normal},
        {DamageSettings::ForAll, OtherPlayer, Normal},
        {DamageSettings::ForAll, Wall, Normal},
        {DamageSettings::OnlyCharacters, Crate, Normal},
        {DamageSettings::OnlyCharacters, Enemy, Damager},
        {DamageSettings::OnlyCharacters, DeadEnemy, Normal},
        {DamageSettings::OnlyCharacters, OtherPlayer, Normal},
        {DamageSettings::OFF, Crate, Damager},  // OFF leaves the colour as it was
        {DamageSettings::OFF, Wall, Damager},
    };
    const float physicsStep = runtime.GetTime().fixedDelta;
    for (const Case& c : cases) {
        engine::SceneObject& target = Create("Target");
        target.GetTransform().SetPosition({0, 0, 6});
        target.AddComponent<engine::BoxCollider>().size = {4, 4, 0.5f};
        if (c.target == Crate) target.AddComponent<kit_testing::TestHealth>();
        if (c.target != Crate && c.target != Wall) {
            auto& character = target.AddComponent<kit_testing::TestCharacter>();
            character.player = c.target == OtherPlayer;
            if (c.target == DeadEnemy) character.currentHealth = 0;
        }
        g_indication = c.indication;
        hud.crosshair.SetColor(c.colour == Damager ? Normal : Damager);
        if (c.indication == DamageSettings::OFF) hud.crosshair.SetColor(Damager);
        Step(1, physicsStep);
        EXPECT_EQ(Tarrow::Crosshair::currentColorType(), c.colour)
            << static_cast<int>(c.indication) << " target " << static_cast<int>(c.target);
        runtime.Destroy(target);
        Step(1, physicsStep);
    }
}

}  // namespace
