// The kit's player character in its rig: difficulty works against the
// player, hard hits shake the camera and show the pain screen, the health
// bar follows, and the death runs the rig's death steps once.
#include "kit/health/player_character.h"

#include <gtest/gtest.h>

#include "kit/health/damage/damage_settings.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/weapons/weapons_manager.h"
#include "support/health_fixture.h"
#include "support/rig_fixture.h"

namespace {

using Tarrow::DamageInfo;
using Tarrow::DamageSettings;
using Tarrow::EDamageType;
using Tarrow::PlayerCamera;
using Tarrow::PlayerCharacter;

DamageSettings::Difficulty g_difficulty = DamageSettings::Normal;

std::shared_ptr<DamageInfo> Hit(float damage, EDamageType type = EDamageType::Unknown) {
    return std::make_shared<DamageInfo>(damage, nullptr, nullptr, type);
}

// The player "Player" with its controller, and below it the camera (with its
// head bob and a second camera), its weapons; the HUD and the input manager
// beside it.
class PlayerCharacterTest : public kit_testing::RigTest {
protected:
    PlayerCharacterTest() : hud(MakeHud()) {
        g_difficulty = DamageSettings::Normal;
        m_previous = DamageSettings::Install({nullptr, [] { return g_difficulty; }});
        engine::SceneObject& body = Create("Player");
        body.AddComponent<Tarrow::FirstPersonController>();
        player = &body.AddComponent<PlayerCharacter>();
        player->SetMaxHealth(100);
        player->destroyBodyDelay = 60;  // the body stays for the test
        camera = &MakeCamera(&body.GetTransform());
        bob = &camera->GetObject().AddComponent<Tarrow::CameraHeadBob>();
        second = &Create("SecondCamera", &camera->GetTransform()).AddComponent<engine::Camera>();
        camera->m_secondCamera = second;
        weapons = &Create("Weapons", &camera->GetTransform()).AddComponent<Tarrow::WeaponsManager>();
        MakeInputManager();
        Current() = 100;
        Step();
    }
    ~PlayerCharacterTest() override { DamageSettings::Install(m_previous); }

    int& Current() { return kit_testing::FieldOf<int>(*player, "currentHealth"); }
    bool PainShown() const { return hud.healthBar.painScreen->color.a > 0; }
    engine::Quat CameraTurn() const { return camera->GetTransform().LocalRotation(); }

    Tarrow::HudElements& hud;
    PlayerCharacter* player = nullptr;
    PlayerCamera* camera = nullptr;
    Tarrow::CameraHeadBob* bob = nullptr;
    engine::Camera* second = nullptr;
    Tarrow::WeaponsManager* weapons = nullptr;

private:
    DamageSettings::Source m_previous;
};

TEST_F(PlayerCharacterTest, IsThePlayerAndTheSharedInstance) {
    EXPECT_EQ(PlayerCharacter::Instance(), player);
    EXPECT_TRUE(player->isPlayer());
    EXPECT_FALSE(player->isNPC());
}

TEST_F(PlayerCharacterTest, HarderDifficultyHurtsThePlayerMoreAndTheBarFollows) {
    const std::pair<DamageSettings::Difficulty, int> cases[] = {
        {DamageSettings::Easy, 7},     {DamageSettings::Normal, 10},
        {DamageSettings::Hard, 12},    {DamageSettings::Delta, 14},  // 13.5 to even
        {DamageSettings::Extreme, 15}, {static_cast<DamageSettings::Difficulty>(8), 10}};
    for (const auto& [difficulty, points] : cases) {
        g_difficulty = difficulty;
        Current() = 100;
        player->TakeDamage(Hit(10));
        EXPECT_EQ(player->CurrentHealth(), 100 - points) << difficulty;
        EXPECT_FLOAT_EQ(hud.healthBar.healthPanel->sizeOffset.x, 2.0f * static_cast<float>(100 - points));
        EXPECT_EQ(hud.healthBar.healthText->text, std::to_string(100 - points));
    }
    EXPECT_EQ(player->lastDamage(), nullptr);  // the player keeps no last damage

    Current() = 85;
    EXPECT_TRUE(player->IncrementHealth(10));
    EXPECT_EQ(hud.healthBar.healthText->text, "95");
}

TEST_F(PlayerCharacterTest, HardHitsShakeTheCameraAndShowThePainScreen) {
    struct Case {
        float damage;
        EDamageType type;
        int health;  // before the hit
        bool hard;
    };
    const Case cases[] = {
        {15, EDamageType::Unknown, 100, true},   // damageToPain
        {14, EDamageType::Unknown, 100, false},  //
        {14, EDamageType::Explosion, 100, false},
        {2, EDamageType::Impact, 100, true},
        {2, EDamageType::Melee, 100, true},
        {2, EDamageType::Unknown, 10, true},  // percentToPain, before the hit
        {2, EDamageType::Unknown, 11, false},
    };
    for (const Case& c : cases) {
        Step(200);  // any earlier shake and pain have ended
        ASSERT_FALSE(PainShown());
        Current() = c.health;
        const engine::Quat before = CameraTurn();
        player->TakeDamage(Hit(c.damage, c.type));
        EXPECT_EQ(PainShown(), c.hard) << c.damage << " " << static_cast<int>(c.type) << " at " << c.health;
        EXPECT_EQ(CameraTurn() != before, c.hard);
    }
}

TEST_F(PlayerCharacterTest, DeathRunsTheRigsDeathStepsOnce) {
    input.PointerDown(0);
    Step(10);
    ASSERT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);
    player->TakeDamage(Hit(100));
    EXPECT_EQ(player->CurrentHealth(), 0);
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_TRUE(PainShown());
    EXPECT_FALSE(hud.crosshair.pointRT->GetObject().ActiveSelf());
    EXPECT_FALSE(hud.healthBar.healthPanel->GetObject().ActiveSelf());
    EXPECT_FALSE(hud.weaponInformer.ammoIcon->GetObject().ActiveSelf());
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_FALSE(bob->IsEnabled());
    EXPECT_FALSE(weapons->GetObject().ActiveSelf());
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::None);
    orders.clear();
    Step(30);
    EXPECT_TRUE(orders.empty());  // no input updates any more
    // The killing blow's shake ended on the death roll.
    EXPECT_NEAR(camera->GetTransform().LocalEulerAngles().z, 64, 1e-3f);
    EXPECT_TRUE(PainShown());  // kept, not faded

    // Once: nothing runs the steps again.
    bob->SetEnabled(true);
    player->TakeDamage(Hit(50));
    player->Kill();
    EXPECT_TRUE(bob->IsEnabled());
    // The pause stays off for the dead.
    input.PressKey(engine::Key::Escape);
    Step();
    EXPECT_FALSE(Tarrow::TarrowInputManager::gameIsPaused());
}

}  // namespace
