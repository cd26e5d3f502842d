// The kit's first-person level, headless on the real assets: the main menu
// offers it, it loads and runs without a warning or an error in the log, the player stands on the
// ground, walks on it with the keyboard and climbs the ladder, the rifle kills a dummy, a
// barrel bursts, and the same seed plays it the same way twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/play/session.h"
#include "engine/core/state_hash.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "kit/health/character.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/player_character.h"
#include "kit/hud/menu_elements.h"
#include "kit/movement/first_person_controller.h"
#include "support/kit_level_fixture.h"

namespace {

using e2e_support::kKitLevel;

class KitLevelTest : public e2e_support::KitLevelFixture {
protected:
    // How far the player's feet are above what is under them.
    float HeightAboveGround() {
        engine::RayHit hit;
        const engine::Vec3 feet = Player().GetTransform().Position();
        const bool found = rt->GetService<engine::PhysicsWorld>().RayCast(feet + engine::Vec3(0, 1, 0),
                                                                          {0, -1, 0}, hit, 10, 1u);
        EXPECT_TRUE(found) << "nothing under the player";
        return found ? hit.distance - 1 : 1e9f;
    }
};

TEST_F(KitLevelTest, RunsCleanlyWithThePlayerOnTheGround) {
    StartLevel();
    ASSERT_EQ(rt->Scenes().CurrentName(), kKitLevel);
    Step(300);
    EXPECT_TRUE(problems.empty()) << problems.size() << " line(s), the first: " << problems.front();
    EXPECT_TRUE(Tarrow::FirstPersonController::isGrounded);
    EXPECT_NEAR(HeightAboveGround(), 0, 0.05f);
}

TEST_F(KitLevelTest, TheKeyboardWalksThePlayerAlongTheGround) {
    StartLevel();
    Step(30);
    const engine::Vec3 before = Player().GetTransform().Position();
    input->PressKey(engine::Key::W);
    Step(120);
    input->ReleaseKey(engine::Key::W);
    Step(10);
    const engine::Vec3 after = Player().GetTransform().Position();
    // Two seconds at the walking speed of 4.25 m/s, straight ahead (+z).
    EXPECT_GT(after.z - before.z, 6.0f);
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_TRUE(Tarrow::FirstPersonController::isGrounded);
    EXPECT_NEAR(HeightAboveGround(), 0, 0.05f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(KitLevelTest, TheMainMenuOffersIt) {
    StartLevel(1, "Menu");
    Step(3);  // lay the menu out
    const engine::SceneObject* button = rt->FindObject("KitLevelButton");
    ASSERT_NE(button, nullptr);
    input->SetPointer(button->GetComponent<engine::UiRect>()->Rect().Center());
    Click();
    Step();
    EXPECT_EQ(rt->Scenes().CurrentName(), kKitLevel);
    Step(60);
    EXPECT_TRUE(Tarrow::FirstPersonController::isGrounded);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The ladder takes the player from the ground onto the platform, 4 m up.
TEST_F(KitLevelTest, TheLadderLeadsUpToThePlatform) {
    StartLevel();
    Player().GetTransform().SetPosition({14, 0, 3.2f});  // just before the ladder, facing it
    Step(10);
    input->PressKey(engine::Key::W);
    Step(360);
    input->ReleaseKey(engine::Key::W);
    Step(30);
    const engine::Vec3 feet = Player().GetTransform().Position();
    EXPECT_NEAR(feet.y, 4.0f, 0.1f);
    EXPECT_GT(feet.z, 5.0f) << "on the deck";
    EXPECT_TRUE(Tarrow::FirstPersonController::isGrounded);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The rifle's rounds fly from the muzzle, hit the dummy 12 m ahead and kill
// it; its respawner hides it, and the magazine shows fewer rounds.
TEST_F(KitLevelTest, TheRifleKillsATargetAhead) {
    StartLevel();
    Player().GetTransform().SetPosition(
        {1, 0, -20});  // the dummy on the road stands at (1, 0, -8), facing the player
    Step(30);
    engine::SceneObject* target = rt->FindObject("TargetRoad");
    ASSERT_NE(target, nullptr);
    const Tarrow::Character* character = target->GetComponent<Tarrow::Character>();
    ASSERT_NE(character, nullptr);
    input->PointerDown(0);
    Step(90);
    input->PointerUp(0);
    Step(5);
    EXPECT_FALSE(character->isAlive());
    EXPECT_FALSE(target->ActiveInHierarchy());
    const engine::Text* loaded = rt->FindObject("KitCurrentAmmo")->GetComponent<engine::Text>();
    EXPECT_LT(std::stoi(loaded->text), 30) << loaded->text;
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A barrel shot dead bursts: the blast hurts the player beside it and its
// pieces fly.
TEST_F(KitLevelTest, ABurstBarrelHurtsThePlayerBesideIt) {
    StartLevel();
    Player().GetTransform().SetPosition({-6, 0, -19});  // 1.8 m from the first barrel
    Step(30);
    engine::SceneObject* barrel = rt->FindObject("Barrel0");
    ASSERT_NE(barrel, nullptr);
    const int before = Tarrow::PlayerCharacter::Instance()->CurrentHealth();
    // A shot of the player's: the blast it leaves goes off for its owner.
    auto shot = std::make_shared<Tarrow::DamageInfo>();
    shot->SetInfo(100, &Player().GetTransform(), Tarrow::PlayerCharacter::Instance(),
                  Tarrow::EDamageType::Impact);
    barrel->GetComponent<Tarrow::Health>()->TakeDamage(shot);
    Step(10);
    EXPECT_LT(Tarrow::PlayerCharacter::Instance()->CurrentHealth(), before);
    EXPECT_NE(rt->FindObject("BarrelDebris"), nullptr);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Escape pauses into the menu, with the pointer free; RESUME plays on with it locked again.
TEST_F(KitLevelTest, EscapeOpensThePauseMenu) {
    StartLevel();
    Step(10);
    ASSERT_NE(Tarrow::MenuElements::Instance(), nullptr);
    const engine::SceneObject& menu = Tarrow::MenuElements::Instance()->GetObject();
    EXPECT_FALSE(menu.ActiveInHierarchy());
    EXPECT_EQ(input->GetPointerLock(), engine::PointerLock::Locked);
    Tap(engine::Key::Escape);
    EXPECT_TRUE(menu.ActiveInHierarchy());
    EXPECT_EQ(rt->GetTime().timeScale, 0.0f);
    EXPECT_EQ(input->GetPointerLock(), engine::PointerLock::None);
    rt->FindObject("KitMenuResume")->GetComponent<engine::Button>()->Click();
    Step(1);
    EXPECT_FALSE(menu.ActiveInHierarchy());
    EXPECT_EQ(rt->GetTime().timeScale, 1.0f);
    EXPECT_EQ(input->GetPointerLock(), engine::PointerLock::Locked);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(KitLevelTest, OneSeedPlaysTheSameTwice) {
    std::vector<uint64_t> hashes;
    for (int run = 0; run < 2; ++run) {
        StartLevel(7);
        input->PressKey(engine::Key::W);
        input->PressKey(engine::Key::LeftShift);
        Step(90);
        input->ReleaseKey(engine::Key::W);
        input->PressKey(engine::Key::Space);
        Step(60);
        hashes.push_back(engine::HashSceneState(*rt));
        session.reset();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
