// The weapons manager in the player rig: its start (slots counted, limited
// and the first available one brought in), the HUD it fills, the orders it
// refuses while busy, and the change away from a spent weapon.
#include "kit/weapons/weapons_manager.h"

#include <gtest/gtest.h>

#include "engine/animation/clip_player.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "support/weapon_fixture.h"

namespace {

using Tarrow::EFiringMode;
using Tarrow::EWeaponType;
using Tarrow::Firearms;
using Tarrow::FirstPersonWeaponSway;
using Tarrow::WeaponsManager;

// The manager and the weapon view publish their state through static members, so the tests can ask
// the classes themselves; the HUD is read through the fixture's hud.
class WeaponsManagerTest : public kit_testing::WeaponTest {
protected:
    // A firearm with a weapon view (pivot, model, clip player) of `crosshair`.
    Firearms& MakeViewed(const std::string& name, Tarrow::ECrosshairView crosshair,
                         const std::function<void(Firearms&)>& configure = {}) {
        return MakeWeapon(name, std::function<void(Firearms&)>([&](Firearms& f) {
                              // The view sits two levels down, weapon to pivot to model, and the
                              // clip player is already on the model when the view is added. The
                              // lambda holds the parameters of MakeViewed by reference, so it must
                              // have run before MakeViewed returns.
                              engine::SceneObject& pivot = Create(name + "Pivot", &f.GetTransform());
                              engine::SceneObject& model = Create(name + "Model", &pivot.GetTransform());
                              model.AddComponent<engine::ClipPlayer>();
                              auto& view = model.AddComponent<FirstPersonWeaponSway>();
                              view.crosshairView = crosshair;
                              view.dropoutRotation = {60, 0, 0};
                              view.zoomPos = {0, -0.1f, 0.2f};
                              // Runs after the view is set up and gets the firearm, not the view.
                              // The default is an empty std::function, and calling one throws,
                              // hence the test.
                              if (configure) configure(f);
                          }));
    }
    bool PointShown() const { return hud.crosshair.pointRT->GetObject().ActiveSelf(); }
    bool LinesShown() const { return hud.crosshair.upRT->GetObject().ActiveSelf(); }
    bool PanelShown() const { return hud.weaponInformer.ammoIcon->GetObject().ActiveSelf(); }
};

// The knife's slot is closed before the manager looks for a weapon, so the search passes index 0
// and stops at the rifle at 1. The count of 2 is three slots less the closed one.
TEST_F(WeaponsManagerTest, StartBringsInTheFirstAvailableSlotAndFillsTheHud) {
    auto& knife = MakeWeapon<kit_testing::TestMelee>("Knife");
    Firearms& rifle = MakeViewed("Rifle", Tarrow::ECrosshairView::OnlyCross, [](Firearms& f) {
        // The first mode in the list is the one in use at the start. The icon follows it: the
        // checks here expect sprite 2 for Single, 3 for Double and 4 for Triple.
        f.firingModes = {EFiringMode::Double, EFiringMode::Single};
        f.dispersion = 40;
        f.projectiles[0].currentAmmo = 12;
    });
    Firearms& pistol = MakeWeapon("Pistol");
    MakeManager({&knife, &rifle, &pistol}, [](WeaponsManager& m) { m.weapons[0].available = false; });
    EXPECT_EQ(WeaponsManager::weaponIndex(), 1);
    EXPECT_EQ(WeaponsManager::m_Weapon(), &rifle);
    EXPECT_EQ(WeaponsManager::m_Firearm(), &rifle);
    EXPECT_EQ(WeaponsManager::weaponsCount(), 2);
    EXPECT_TRUE(rifle.GetObject().ActiveSelf());
    EXPECT_FALSE(knife.GetObject().ActiveSelf());
    EXPECT_FALSE(pistol.GetObject().ActiveSelf());
    EXPECT_TRUE(FirstPersonWeaponSway::isChanging()) << "brought in";
    StepWhile(&FirstPersonWeaponSway::isChanging);

    EXPECT_EQ(Loaded(), "12");
    EXPECT_EQ(Stock(), "100");
    EXPECT_EQ(hud.weaponInformer.ammoIcon->sprite.Get(), &sprites[0]);
    EXPECT_EQ(hud.weaponInformer.shootingModeIcon->sprite.Get(), &sprites[3]);
    EXPECT_FALSE(PointShown());
    EXPECT_TRUE(LinesShown());
    EXPECT_TRUE(PanelShown());
    // Set with no frame before the update, so the view cannot move it again: 30 gives 30 / 2 = 15,
    // whatever the spread has become since the 40 at creation.
    rifle.dispersion = 30;  // as the view spreads it
    WeaponsManager::UpdateHud(false);
    EXPECT_FLOAT_EQ(hud.crosshair.upRT->anchoredPosition.y, 15) << "half the dispersion";
}

// Two managers in one runtime: the first holds the knife and shows only the point its view asks
// for, the second holds nothing and must clear what the first left in the static state and on the
// HUD.
TEST_F(WeaponsManagerTest, ACrosshairFromTheViewAndNoPanelForAMeleeWeaponNothingWithoutAWeapon) {
    auto& knife = MakeWeapon<kit_testing::TestMelee>("Knife", [this](kit_testing::TestMelee& k) {
        Create("KnifeModel", &Create("KnifePivot", &k.GetTransform()).GetTransform())
            .AddComponent<FirstPersonWeaponSway>()
            .crosshairView = Tarrow::ECrosshairView::OnlyPoint;
    });
    MakeManager({&knife});
    EXPECT_TRUE(WeaponsManager::isMelee());
    EXPECT_TRUE(PointShown());
    EXPECT_FALSE(LinesShown());
    EXPECT_FALSE(PanelShown());

    knife.GetObject().SetActive(false);
    // Slowed by hand, so that the 1 checked below can only come from the manager without weapons
    // writing it.
    FirstPersonWeaponSway::moveSpeed = 0.5f;
    MakeManager({}, {});
    EXPECT_EQ(WeaponsManager::weaponIndex(), -1);
    EXPECT_FALSE(PointShown());
    EXPECT_FALSE(LinesShown());
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(FirstPersonWeaponSway::moveSpeed, 1.0f);
}

// Counted weapons beyond the limit are given up; a spent thrown weapon is not held.
TEST_F(WeaponsManagerTest, StartCountsStandartWeaponsUpToTheLimitAndDropsThrownOnesThatAreSpent) {
    // The second entry has no stock. The grenade draws on it and has nothing loaded, so it is
    // spent from the start.
    backpack->ammunition = {{100, 200, nullptr}, {0, 10, nullptr}};
    Firearms& a = MakeWeapon("A");
    Firearms& b = MakeWeapon("B");
    Firearms& c = MakeWeapon("C");
    Firearms& grenade = MakeWeapon("Grenade", std::function<void(Firearms&)>([](Firearms& f) {
                                       f.projectiles[0] = {1, 0, nullptr};
                                   }));
    Firearms& keep = MakeWeapon("Keep");
    // The three slots left at the default type are the counted ones: A and B fill the limit of 2,
    // C is one too many. Thrown and Keep slots lie outside the count, so Keep stays available
    // although the limit is reached.
    auto& manager = MakeManager({&a, &b, &c, &grenade, &keep}, [](WeaponsManager& m) {
        m.maxWeapons = 2;
        m.weapons[3].type = EWeaponType::Thrown;
        m.weapons[4].type = EWeaponType::Keep;
    });
    std::vector<bool> available;
    for (const Tarrow::WeaponSlot& s : manager.weapons) available.push_back(s.available);
    EXPECT_EQ(available, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(WeaponsManager::weaponsCount(), 2);
    EXPECT_EQ(WeaponsManager::size(), 5);
    // Index 2 is C. The grenade's slot is closed without a line of its own, as this one error is
    // the whole log.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"ERROR: Dropout item is null! Item index in weapons: 2"})
        << "the third counted weapon is dropped, with nothing to throw";
    log.Clear();
}

// A burst ends at the last cartridge; with no stock the wait after it hands
// the weapon over, and the next available one is brought in.
TEST_F(WeaponsManagerTest, AnEmptyBurstEndsAndTheManagerChangesToTheNextAvailableWeapon) {
    backpack->ammunition[0].currentAmmo = 0;
    Firearms& rifle = MakeWeapon("Rifle", std::function<void(Firearms&)>([](Firearms& f) {
                                     f.firingModes = {EFiringMode::Triple};
                                     // Two cartridges for a burst of three: the burst has to stop
                                     // at the missing third.
                                     f.projectiles[0].currentAmmo = 2;
                                 }));
    Firearms& pistol = MakeWeapon("Pistol", std::function<void(Firearms&)>([](Firearms& f) {
                                      f.firingModes = {EFiringMode::Single};
                                      f.projectiles[0].currentAmmo = 7;
                                  }));
    auto& manager =
        MakeManager({&rifle, &pistol}, [this](WeaponsManager& m) { m.switchWeapon = &Clip("Swap", 5); });
    EXPECT_EQ(hud.weaponInformer.shootingModeIcon->sprite.Get(), &sprites[4]);
    // These weapons have no view, so there is no turn to wait for and the first press fires. Held
    // for one frame, it starts the burst, which goes on after the release.
    HoldFire();
    Step();
    ReleaseFire();
    // The first shot falls in the frame of the press, before this count starts, and the second
    // comes 15 frames later. No third follows in the 40 frames, which also leave time for the
    // change.
    EXPECT_EQ(FramesWhere(40, Shots), (std::vector<int>{15}));
    // The weapon panel follows the weapon brought in.
    EXPECT_EQ(Loaded(), "7");
    EXPECT_EQ(Stock(), "0");
    EXPECT_EQ(hud.weaponInformer.shootingModeIcon->sprite.Get(), &sprites[2]);
    EXPECT_EQ(Shots(), 2);
    EXPECT_EQ(WeaponsManager::m_Weapon(), &pistol);
    EXPECT_EQ(WeaponsManager::weaponIndex(), 1);
    EXPECT_FALSE(rifle.GetObject().ActiveSelf());
    EXPECT_TRUE(pistol.GetObject().ActiveSelf());
    // This is the total since the manager was made: start and change together play the swap sound
    // once.
    EXPECT_EQ(manager.GetObject().GetComponent<engine::AudioSource>()->OneShotCount(), 1);
}

TEST_F(WeaponsManagerTest, ASpentThrownWeaponGivesUpItsSlot) {
    backpack->ammunition = {{100, 200, nullptr}, {0, 10, nullptr}};
    Firearms& grenade = MakeWeapon("Grenade", std::function<void(Firearms&)>([](Firearms& f) {
                                       f.projectiles[0].ammoIndex = 1;
                                       f.projectiles[0].currentAmmo = 1;
                                   }));
    Firearms& rifle = MakeWeapon("Rifle");
    auto& manager =
        MakeManager({&grenade, &rifle}, [](WeaponsManager& m) { m.weapons[0].type = EWeaponType::Thrown; });
    ASSERT_EQ(WeaponsManager::m_Weapon(), &grenade);
    HoldFire();
    Step();
    ReleaseFire();
    Step(15);
    EXPECT_FALSE(manager.weapons[0].available);
    EXPECT_EQ(WeaponsManager::m_Weapon(), &rifle);
    // Thrown slots are not counted, so the 1 is the rifle, and losing the grenade does not lower
    // it.
    EXPECT_EQ(WeaponsManager::weaponsCount(), 1);
}

// Orders wait while the view zooms or changes weapons, and stop with the player.
TEST_F(WeaponsManagerTest, OrdersAreRefusedWhileZoomingChangingOrDead) {
    MakeManager({&MakeViewed("Rifle", Tarrow::ECrosshairView::All)});
    EXPECT_TRUE(WeaponsManager::bespoken()) << "changing";
    HoldFire();
    Step();
    EXPECT_EQ(Shots(), 0);
    // Let go before waiting, or the held button would fire as soon as the change is over.
    ReleaseFire();
    StepWhile(&FirstPersonWeaponSway::isChanging);
    EXPECT_FALSE(WeaponsManager::bespoken());

    input.PointerDown(1);  // zoom
    Step(2);
    ASSERT_TRUE(FirstPersonWeaponSway::ironsightZooming());
    EXPECT_TRUE(WeaponsManager::bespoken());
    HoldFire();
    Step();
    EXPECT_EQ(Shots(), 0);
    ReleaseFire();
    input.PointerUp(1);
    StepWhile(&FirstPersonWeaponSway::ironsightZooming);
    EXPECT_FALSE(WeaponsManager::bespoken());

    player->Kill();
    EXPECT_TRUE(WeaponsManager::bespoken());
}

}  // namespace
