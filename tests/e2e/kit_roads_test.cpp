// The kit's typical roads on its real level, driven only through the
// engine's input (keys, mouse buttons, mouse motion, the wheel); the tests
// only place the player. A shot from the left button to a hit zone's damage,
// the hit surface's effect, a death with its remains and the respawn; a step
// from the move keys through the controller, the head bob, the footstep of
// the surface underfoot and the HUD's sway; a hard landing and a fatal one;
// pause, resume and restart; the pick-ups taken with the use key; the knife;
// the weapon selection by digits and wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/play/session.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_rect.h"
#include "kit/effects/hit_effect.h"
#include "kit/effects/surface_detector.h"
#include "kit/health/character.h"
#include "kit/health/player_character.h"
#include "kit/input/pause_control.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/movement/footstep_sfx_manager.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/pickup_aim.h"
#include "kit/weapons/weapons_manager.h"
#include "support/kit_level_fixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

using e2e_support::kKitLevel;
// The level's surface indices and backpack kinds, as tools/kit_scene.py numbers them.
constexpr int kGrass = 1, kDirt = 5;
constexpr int kRifleRounds = 0, kBolts = 3, kGrenades = 4;
constexpr int kRifle = 0, kLauncher = 1, kCrossbow = 2, kKnife = 3, kGrenade = 4;

class KitRoadTest : public e2e_support::KitLevelFixture {
protected:
    void SetUp() override {
        StartLevel(3);
        Step(60);  // the rifle is taken out
    }
    void TearDown() override {
        EXPECT_TRUE(problems.empty()) << problems.size() << " line(s), the first: " << problems.front();
    }

    void Wheel(float steps) {
        input->Scroll(steps);
        Step();
        Step();
    }
    engine::SceneObject& ChildOf(const engine::SceneObject& parent, std::string_view name) {
        if (engine::Transform* child = parent.GetTransform().Find(name)) return child->GetObject();
        ADD_FAILURE() << parent.Name() << " has no " << name;
        return const_cast<engine::SceneObject&>(parent);
    }
    // Its own component: the process-wide instance is gone once it is dead.
    Tarrow::PlayerCharacter& Character() { return *Player().GetComponent<Tarrow::PlayerCharacter>(); }
    // Set-up: the player stands at `feet`, facing the level's north (+z) as it starts.
    void Place(Vec3 feet, int settle = 30) {
        Player().GetTransform().SetPosition(feet);
        Step(settle);
    }
    // The mouse moves by `perFrame` each frame until the camera's aim ray
    // meets a collider on an object named `name` (under `owner`, when given).
    bool AimAt(std::string_view name, Vec2 perFrame, std::string_view owner = {}, int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            if (const engine::Collider* hit = Tarrow::PickupAim::hitCollider()) {
                const engine::SceneObject& o = hit->GetObject();
                const engine::Transform* parent = o.GetTransform().Parent();
                if (o.Name() == name && (owner.empty() || (parent && parent->GetObject().Name() == owner)))
                    return true;
            }
            input->MovePointer(perFrame);
            Step();
        }
        return false;
    }
    // The particle bursts of the hit effects stuck on `object`, by name.
    std::vector<std::string> HitParticlesOn(const engine::SceneObject& object) {
        std::vector<std::string> names;
        const engine::Transform& t = object.GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            const engine::Transform& effect = t.Child(i);
            if (!effect.GetObject().GetComponent<Tarrow::HitEffect>()) continue;
            for (size_t j = 0; j < effect.ChildCount(); ++j)
                if (const engine::SceneObject& part = effect.Child(j).GetObject();
                    part.GetComponent<engine::ParticleSystem>())
                    names.push_back(part.Name());
        }
        return names;
    }
    int WeaponIndexAfterChange() {
        Simulate(1.5f);
        return Tarrow::WeaponsManager::weaponIndex();
    }
};

// Road 5: the left button fires the rifle; a head shot counts three times the
// round's 25, a body shot once; each leaves the dummy's puff on the zone it
// hit; the death leaves the remains and hides the dummy, which comes back
// whole a few seconds later where it stood.
TEST_F(KitRoadTest, AShotHitsAZoneByItsWeightAndTheDummyDiesAndComesBack) {
    Place({1, 0, -14});  // 6 m before the road's dummy, which faces the player
    engine::SceneObject& dummy = Find("TargetRoad");
    const auto& health = *dummy.GetComponent<Tarrow::Character>();
    const Vec3 stand = dummy.GetTransform().Position();
    Tap(engine::Key::B);  // single fire: a click is one round
    ASSERT_TRUE(AimAt("Head", {0, 1}, "TargetRoad"));
    Click();
    Step(5);
    EXPECT_EQ(health.CurrentHealth(), 25);
    EXPECT_EQ(HitParticlesOn(ChildOf(dummy, "Head")), std::vector<std::string>{"KitTargetPuff"});

    ASSERT_TRUE(AimAt("Torso", {0, -1}, "TargetRoad"));
    Click();
    Step(5);
    EXPECT_FALSE(health.isAlive());
    EXPECT_FALSE(dummy.ActiveInHierarchy()) << "its respawner hides it";
    EXPECT_NE(rt->FindObject("TargetRemains"), nullptr);

    Simulate(10);  // its respawn time is 6 to 9 s
    EXPECT_TRUE(dummy.ActiveInHierarchy());
    EXPECT_EQ(health.CurrentHealth(), 100);
    EXPECT_LT(glm::distance(dummy.GetTransform().Position(), stand), 1e-3f);
}

// Road 5, the surface: one mesh, two materials. A round on the bunker's
// concrete wall raises dust, one on its metal roof sparks.
TEST_F(KitRoadTest, TheBunkersTwoMaterialsShowTheirOwnHitEffects) {
    engine::SceneObject& bunker = Find("Bunker");
    Tap(engine::Key::B);
    Place({-17.5f, 0, -16});  // the south wall's west half 6 m ahead
    ASSERT_TRUE(AimAt("Bunker", {0, 0}, {}, 1));
    Click();
    Step(5);
    EXPECT_EQ(HitParticlesOn(bunker), std::vector<std::string>{"KitDustPuff"});

    Place({-13, 3.2f, -8});  // on the roof
    ASSERT_TRUE(Tarrow::FirstPersonController::isGrounded);
    // Looking steeply down at the roof underfoot.
    for (int i = 0; i < 30 && engine::Camera::Main(*rt)->GetTransform().Forward().y > -0.8f; ++i) {
        input->MovePointer({0, -10});
        Step();
    }
    ASSERT_TRUE(AimAt("Bunker", {0, 0}, {}, 1));
    Click();
    Step(5);
    EXPECT_EQ(HitParticlesOn(bunker), std::vector<std::string>{"KitSparks"}) << "the dust has settled";
}

// Road 6: W walks the controller; the head bobs, the HUD sways with it, and
// each step sounds the surface underfoot: grass beside the road, dirt on it.
TEST_F(KitRoadTest, TheMoveKeysWalkWithHeadBobHudSwayAndTheFootstepsOfTheGround) {
    auto& steps = *Player().GetComponent<Tarrow::FootstepSFXManager>();
    auto listOf = [&](int surface) {
        std::vector<const engine::AudioClip*> clips;
        for (const auto& entry : steps.surfaces)
            if (entry.index == surface)
                for (const auto& clip : entry.footstepSounds) clips.push_back(clip.Get());
        return clips;
    };
    const engine::Transform& sway = Find("KitHudSway").GetTransform();
    struct Walk {
        Vec3 from;
        int under, other;
    };
    for (const Walk& walk : {Walk{{12, 0, -34}, kGrass, kDirt}, Walk{{0.5f, 0, -34}, kDirt, kGrass}}) {
        SCOPED_TRACE(walk.under);
        Place(walk.from);
        EXPECT_EQ(Tarrow::SurfaceDetector::GetSurfaceIndexByHit(Tarrow::FirstPersonController::floorHit()),
                  walk.under);
        const auto walked = listOf(walk.under), other = listOf(walk.other);
        float bob = 0, tilt = 0;
        bool walkedSounded = false, otherSounded = false;
        input->PressKey(engine::Key::W);
        for (int i = 0; i < 120; ++i) {
            Step();
            bob =
                std::max(bob, std::abs(Tarrow::CameraHeadBob::yPos) + std::abs(Tarrow::CameraHeadBob::xPos));
            tilt = std::max(tilt, glm::degrees(glm::angle(sway.LocalRotation())));
            walkedSounded = walkedSounded || listOf(walk.under) != walked;
            otherSounded = otherSounded || listOf(walk.other) != other;
        }
        EXPECT_TRUE(Tarrow::FirstPersonController::isMoving);
        input->ReleaseKey(engine::Key::W);
        Step(30);
        EXPECT_GT(Player().GetTransform().Position().z - walk.from.z, 6.0f);
        EXPECT_GT(bob, 0.01f) << "the head bobs";
        EXPECT_GT(tilt, 0.05f) << "the HUD sways";
        // A step plays one of its surface's clips other than the front one and moves it to the front.
        EXPECT_TRUE(walkedSounded) << "the steps sound this ground";
        EXPECT_FALSE(otherSounded) << "and not the other";
    }
}

// A drop of 12 m hurts; one of 45 m kills: the camera rolls onto its side,
// the HUD goes, the controller stops and the input manager no longer walks.
TEST_F(KitRoadTest, AHardLandingHurtsAndAFatalOneRunsTheDeathSteps) {
    Place({12, 12, -30}, 0);
    Simulate(3);
    EXPECT_TRUE(Tarrow::FirstPersonController::isGrounded);
    const int hurt = Character().CurrentHealth();
    EXPECT_LT(hurt, 100);
    EXPECT_GT(hurt, 0);

    Place({12, 45, -30}, 0);
    Simulate(5);
    ASSERT_FALSE(Character().isAlive());
    const engine::Transform& camera = Find("Main Camera").GetTransform();
    EXPECT_NEAR(camera.LocalEulerAngles().z, 64, 0.01f);
    EXPECT_FALSE(Find("KitHealthBack").ActiveInHierarchy());
    EXPECT_FALSE(Find("KitWeaponPanel").ActiveInHierarchy());
    EXPECT_FALSE(Tarrow::FirstPersonController::instance()->IsEnabled());
    EXPECT_TRUE(Find("PauseMenu").ActiveInHierarchy()) << "the menu offers the restart";
    EXPECT_EQ(input->GetPointerLock(), engine::PointerLock::None);
    const Vec3 lying = Player().GetTransform().Position();
    input->PressKey(engine::Key::W);
    Step(60);
    input->ReleaseKey(engine::Key::W);
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), lying), 0.01f);
    Tap(engine::Key::Escape);
    EXPECT_TRUE(Find("PauseMenu").ActiveInHierarchy()) << "Escape does not unpause the dead";
}

// Escape pauses (time stops, the menu shows, the pointer is free) and
// resumes; the menu's RESTART, clicked with the mouse, loads "Scene" afresh.
TEST_F(KitRoadTest, EscapePausesAndResumesAndRestartLoadsTheLevelAgain) {
    const Vec3 start = Player().GetTransform().Position();
    Place({10, 0, 0});
    const engine::SceneObject& menu = Find("PauseMenu");
    Tap(engine::Key::Escape);
    EXPECT_TRUE(menu.ActiveInHierarchy());
    EXPECT_TRUE(Tarrow::PauseControl::GameIsPaused());
    EXPECT_EQ(rt->GetTime().timeScale, 0.0f);
    const Vec3 paused = Player().GetTransform().Position();
    input->PressKey(engine::Key::W);
    Step(30);
    input->ReleaseKey(engine::Key::W);
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), paused), 1e-4f) << "nothing moves";
    Tap(engine::Key::Escape);
    EXPECT_FALSE(menu.ActiveInHierarchy());
    EXPECT_EQ(rt->GetTime().timeScale, 1.0f);
    EXPECT_EQ(input->GetPointerLock(), engine::PointerLock::Locked);

    Tap(engine::Key::Escape);
    input->SetPointer(Find("KitMenuRestart").GetComponent<engine::UiRect>()->Rect().Center());
    Click();
    Step(2);
    EXPECT_EQ(rt->Scenes().CurrentName(), kKitLevel);
    EXPECT_EQ(rt->GetTime().timeScale, 1.0f);
    EXPECT_FALSE(Tarrow::PauseControl::GameIsPaused());
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), start), 0.1f) << "back at the start";
    EXPECT_FALSE(Find("PauseMenu").ActiveInHierarchy());
}

// Each kind of pick-up the level holds, looked at and taken with E: health
// after a fall, rifle rounds, a crossbow the player holds already (its bolts)
// and the grenades, a weapon the player had not.
TEST_F(KitRoadTest, ThePickUpsAreTakenWithTheUseKeyWhileInView) {
    struct Case {
        const char* name;
        Vec3 feet;
        Tarrow::ECrosshairMode prompt;
        bool taken = true;  // false: only its cartridges go, it stays
    };
    auto take = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        Place(c.feet, 0);
        Simulate(3);  // land
        ASSERT_TRUE(AimAt(c.name, {0, -3}));
        EXPECT_EQ(Tarrow::PickupAim::crosshairMode(), c.prompt);
        Tap(engine::Key::E);
        Step(5);
        EXPECT_EQ(Find(c.name).ActiveInHierarchy(), !c.taken) << "its respawner hides a taken one";
        input->MovePointer({0, 600});  // level again (the look clamps)
        Step();
        input->MovePointer({0, -300});
        Step();
    };
    // Health, behind the south wall: a 12 m drop beside it hurts first.
    take({"HealthSouthWall", {-7, 12, -24.6f}, Tarrow::ECrosshairMode::Health});
    EXPECT_EQ(Character().CurrentHealth(), 100) << "40 points, as much as fits";

    const int rounds = Tarrow::AmmoBackpack::GetCurrentAmmo(kRifleRounds);
    take({"AmmoRifleRounds", {-2, 0, -28.8f}, Tarrow::ECrosshairMode::Ammo});
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(kRifleRounds), rounds + 60);

    const int bolts = Tarrow::AmmoBackpack::GetCurrentAmmo(kBolts);
    take({"CrossbowDeck", {15.5f, 4.1f, 6.0f}, Tarrow::ECrosshairMode::Ammo, false});
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(kBolts), bolts + 4);

    ASSERT_FALSE(Tarrow::WeaponsManager::WeaponIsAvailable(kGrenade));
    take({"GrenadesDeck", {12.5f, 4.1f, 8.0f}, Tarrow::ECrosshairMode::Hand});
    EXPECT_TRUE(Tarrow::WeaponsManager::WeaponIsAvailable(kGrenade));
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(kGrenades), 2) << "one in hand, two in the backpack";

    // Digit 5 takes a grenade in hand; the left button throws it, and it bursts.
    Tap(engine::Key::Digit5);
    EXPECT_EQ(WeaponIndexAfterChange(), kGrenade);
    Click();
    Step(20);
    EXPECT_NE(rt->FindObject("KitGrenade"), nullptr) << "in flight";
    Simulate(3);
    EXPECT_EQ(rt->FindObject("KitGrenade"), nullptr) << "burst";
}

// Digit 4 takes the knife; a click swings it into the dummy ahead, whose body takes its 50.
TEST_F(KitRoadTest, TheKnifeSwingsIntoTheDummyAhead) {
    Tap(engine::Key::Digit4);
    EXPECT_EQ(WeaponIndexAfterChange(), kKnife);
    Place({1, 0, -9.6f});
    const auto& health = *Find("TargetRoad").GetComponent<Tarrow::Character>();
    ASSERT_TRUE(AimAt("Torso", {0, -1}, "TargetRoad"));
    Click();
    Step(20);
    EXPECT_EQ(health.CurrentHealth(), 50);
    EXPECT_EQ(HitParticlesOn(ChildOf(Find("TargetRoad"), "Torso")),
              std::vector<std::string>{"KitTargetPuff"});
}

// The digits select a slot; the wheel turned down takes the next, up the previous; Q the previous.
TEST_F(KitRoadTest, DigitsAndTheWheelSwitchWeapons) {
    EXPECT_EQ(Tarrow::WeaponsManager::weaponIndex(), kRifle);
    Tap(engine::Key::Digit3);
    EXPECT_EQ(WeaponIndexAfterChange(), kCrossbow);
    Tap(engine::Key::Digit2);
    EXPECT_EQ(WeaponIndexAfterChange(), kLauncher);
    Wheel(-1);
    EXPECT_EQ(WeaponIndexAfterChange(), kCrossbow);
    Wheel(1);
    EXPECT_EQ(WeaponIndexAfterChange(), kLauncher);
    Tap(engine::Key::Q);
    EXPECT_EQ(WeaponIndexAfterChange(), kRifle);
    Tap(engine::Key::Digit5);
    EXPECT_EQ(WeaponIndexAfterChange(), kRifle) << "no grenades yet";
}

}  // namespace
