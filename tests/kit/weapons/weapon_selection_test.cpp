// The weapons manager's selection by number, previous and next, the
// sub-weapon, and dropping a weapon as a pick-up that gives it back with its
// rounds, all through the input manager's keys in the real frame loop.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/rigid_body.h"
#include "kit/weapons/weapons_manager.h"
#include "support/pickup_fixture.h"

namespace {

using engine::Key;
using Tarrow::EPickupType;
using Tarrow::Firearms;
using Tarrow::WeaponsManager;

// Adds weapon drops to the pick-up fixture: Dropout makes the template a slot's dropout points to,
// and Copies finds what a drop has put into the scene.
class WeaponSelectionTest : public kit_testing::PickupTest {
protected:
    // A template dropped for a weapon: a tagged box with a rigid body of mass 2.
    engine::RigidBody& Dropout(const std::string& name) {
        engine::SceneObject& root = Dormant(name);
        Tagged(root);
        auto& rb = root.AddComponent<engine::RigidBody>();
        rb.mass = 2;
        return rb;
    }
    // The live copies of a template in the scene, by its name.
    std::vector<engine::SceneObject*> Copies(const std::string& name) const {
        // Plain pointers, good only while the objects live, so the list has to be fetched again
        // after a pick-up that may destroy one. The dormant template is not counted: the tests
        // expect 0 copies once the drop has been taken.
        std::vector<engine::SceneObject*> found;
        for (const auto& o : runtime.Objects())
            if (o && o->Name() == name) found.push_back(o.get());
        return found;
    }
};

// Slots 0, 2 and 5 of six are held. Digit keys 1..9 select slots 0..8, Q
// the previous, the wheel turned down the next.
TEST_F(WeaponSelectionTest, SelectionByNumberPreviousAndNextSkipsWhatIsNotHeldAndWrapsRound) {
    struct Case {
        const char* what;
        int from;
        std::function<void()> act;
        int expected;
    };
    // The inner lambda runs long after this call has returned, so it needs its own copy of k.
    const auto key = [this](Key k) { return [this, k] { Tap(k); }; };
    const auto next = [this] {
        input.Scroll(-1);
        Step();
    };
    const std::vector<Case> cases{
        {"next from the last wraps to the first", 5, next, 0},
        {"previous from the first wraps to the last", 0, key(Key::Q), 5},
        {"next skips slot 1", 0, next, 2},
        {"previous skips slot 1", 2, key(Key::Q), 0},
        {"a slot not held", 2, key(Key::Digit4), 2},
        {"a slot held", 2, key(Key::Digit6), 5},
        {"the slot in hand", 2, key(Key::Digit3), 2},
        {"while the weapon waits for its fire rate", 2,
         [this] {
             // Shot and digit fall in the same frame. Slot 0 is held, so only the wait after the
             // shot can keep slot 2 in hand, and the second step shows that the refused key is not
             // acted on a frame later.
             HoldFire();
             input.PressKey(Key::Digit1);
             Step();
             ReleaseFire();
             input.ReleaseKey(Key::Digit1);
             Step();
         },
         2},
    };
    std::vector<Tarrow::WeaponBase*> weapons;
    weapons.reserve(6);
    for (int i = 0; i < 6; ++i) weapons.push_back(&MakeWeapon("Gun" + std::to_string(i)));
    MakeManager(weapons, [](WeaponsManager& m) {
        for (int i : {1, 3, 4}) m.weapons[static_cast<size_t>(i)].available = false;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its own start, so none depends on where the one before it ended.
        WeaponsManager::SelectWeaponByIndex(c.from);
        Step(20);  // changed, and ready
        ASSERT_EQ(WeaponsManager::weaponIndex(), c.from);
        c.act();
        EXPECT_EQ(WeaponsManager::weaponIndex(), c.expected);
        // The index alone could be right while the wrong weapon is in hand or the right one is
        // hidden.
        EXPECT_EQ(WeaponsManager::m_Weapon(), weapons[static_cast<size_t>(c.expected)]);
        EXPECT_TRUE(weapons[static_cast<size_t>(c.expected)]->GetObject().ActiveSelf());
    }
}

// The sub-weapon is a second firearm on the same object: the HUD follows
// it, nothing is shown or hidden, and the switch sounds.
TEST_F(WeaponSelectionTest, TheSubWeaponTakesOverTheSlotAndGivesItBack) {
    Firearms* launcher = nullptr;
    Firearms& rifle = MakeWeapon("Rifle", std::function<void(Firearms&)>([&](Firearms& f) {
                                     launcher = &f.GetObject().AddComponent<Firearms>();
                                     // 3 rounds against the rifle's 32 let the HUD's counter tell
                                     // which of the two is in hand.
                                     launcher->projectiles[0].currentAmmo = 3;
                                     // Shares the rifle's muzzle; a firearm without one logs an
                                     // error at its creation.
                                     launcher->projectileOuter = f.projectileOuter;
                                 }));
    auto& manager = MakeManager({&rifle}, [&](WeaponsManager& m) {
        m.weapons[0].subWeapon = launcher;
        m.subWeaponOnOff = &Clip("Clack", 1);
    });
    EXPECT_EQ(Loaded(), "32");
    Tap(Key::V);
    EXPECT_TRUE(WeaponsManager::isSubweapon());
    EXPECT_EQ(WeaponsManager::m_Weapon(), launcher);
    EXPECT_EQ(WeaponsManager::m_Firearm(), launcher);
    EXPECT_EQ(Loaded(), "3");
    EXPECT_EQ(manager.GetObject().GetComponent<engine::AudioSource>()->OneShotCount(), 1);
    EXPECT_TRUE(rifle.GetObject().ActiveSelf());
    Tap(Key::V);
    EXPECT_FALSE(WeaponsManager::isSubweapon());
    EXPECT_EQ(WeaponsManager::m_Weapon(), &rifle);
    EXPECT_EQ(Loaded(), "32");
}

TEST_F(WeaponSelectionTest, ADroppedWeaponIsThrownAsAPickupThatGivesItBackWithItsRounds) {
    Firearms& pistol = MakeWeapon("Pistol");
    Firearms& rifle = MakeWeapon("Rifle");
    MakeManager({&pistol, &rifle},
                [this](WeaponsManager& m) { m.weapons[0].dropout = &Dropout("PistolDrop"); });
    // One shot leaves 31 of 32 rounds, so the count carried by the drop can't be mistaken for a
    // full magazine.
    HoldFire();
    Step();
    ReleaseFire();
    Step(20);
    ASSERT_EQ(pistol.currentSlot().currentAmmo, 31);

    // A single step, so that the position below is read before the throw has moved the drop.
    input.PressKey(Key::G);
    Step();
    input.ReleaseKey(Key::G);
    const std::vector<engine::SceneObject*> drops = Copies("PistolDrop");
    ASSERT_EQ(drops.size(), 1u);
    engine::SceneObject& drop = *drops[0];
    const engine::Vec3 eye = camera->GetTransform().Position();  // near (0, 1, 0), after the shot's shake
    EXPECT_LT(glm::distance(drop.GetTransform().Position(), eye + engine::Vec3(0, 0.1f, 0.2f)), 1e-4f)
        << "0.2 m ahead of the camera and 0.1 m up";
    const auto* pickup = drop.GetComponent<Tarrow::Pickup>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->pickupType, EPickupType::Firearms);
    EXPECT_EQ(pickup->amount, 31);
    EXPECT_EQ(pickup->weaponIndex, 0);
    EXPECT_EQ(pickup->ammoIndex, 0);
    EXPECT_FALSE(WeaponsManager::WeaponIsAvailable(0));
    EXPECT_FALSE(pistol.GetObject().ActiveSelf());
    EXPECT_EQ(WeaponsManager::weaponIndex(), 1) << "the next one held is brought in";
    EXPECT_EQ(WeaponsManager::weaponsCount(), 1);
    Step(2);
    auto& rb = *drop.GetComponent<engine::RigidBody>();
    // The impulse is 4 x 2 = 8 N s, and 8 over the mass of 2 gives 4 m/s.
    EXPECT_NEAR(rb.Velocity().z, 4, 0.01f) << "an impulse of 4 x its mass along the player's facing";

    // The player walks up to it.
    rb.isKinematic = true;
    // The drop is brought to the player, about 1 m in front of the camera; being kinematic, it
    // stays there through the steps that follow.
    drop.GetTransform().SetPositionAndRotation({0, 1, 1}, engine::IdentityRotation());
    Step(3);
    EXPECT_EQ(LastPrompt(), Tarrow::ECrosshairMode::Hand);
    // Taking the drop destroys it, so drops, drop, pickup and rb must not be used from here on.
    Use();
    EXPECT_TRUE(WeaponsManager::WeaponIsAvailable(0));
    EXPECT_EQ(pistol.currentSlot().currentAmmo, 31);
    EXPECT_EQ(Copies("PistolDrop").size(), 0u);
    EXPECT_EQ(WeaponsManager::weaponIndex(), 1) << "the rifle stays in hand";
    EXPECT_EQ(WeaponsManager::weaponsCount(), 2);
}

TEST_F(WeaponSelectionTest, AWeaponPickedUpWhileCrowdedReplacesTheOneInHand) {
    Firearms& pistol = MakeWeapon("Pistol");
    Firearms& smg = MakeWeapon("Smg");
    Firearms& rifle = MakeWeapon("Rifle");
    MakeManager({&pistol, &smg, &rifle}, [this](WeaponsManager& m) {
        // Slots 0 and 1 fill the limit of 2, so slot 2 can only come in if slot 0, the one in
        // hand, goes out.
        m.maxWeapons = 2;
        m.weapons[2].available = false;
        m.weapons[0].dropout = &Dropout("PistolDrop");
    });
    MakePickup("RifleOnTheFloor", EPickupType::Firearms, 1, [](Tarrow::Pickup& p) {
        p.weaponIndex = 2;
        p.amount = 20;
    });
    Step(3);
    EXPECT_EQ(LastPrompt(), Tarrow::ECrosshairMode::Swap);
    Use();
    EXPECT_EQ(WeaponsManager::weaponIndex(), 2);
    EXPECT_TRUE(rifle.GetObject().ActiveSelf());
    EXPECT_EQ(rifle.currentSlot().currentAmmo, 20);
    EXPECT_FALSE(WeaponsManager::WeaponIsAvailable(0));
    EXPECT_TRUE(WeaponsManager::WeaponIsAvailable(1));
    EXPECT_EQ(WeaponsManager::weaponsCount(), 2);
    const std::vector<engine::SceneObject*> drops = Copies("PistolDrop");
    ASSERT_EQ(drops.size(), 1u);
    // The pistol never fired, so its drop carries the full 32 rounds, while the rifle has got the
    // 20 of its pick-up.
    EXPECT_EQ(drops[0]->GetComponent<Tarrow::Pickup>()->amount, 32);
}

// Without a dropout template the weapon is still put away; with nothing
// left in hand, a pick-up for it brings it back in.
TEST_F(WeaponSelectionTest, DroppingWithoutADropoutReportsTheSlotAndAPickupBringsTheWeaponBackIn) {
    Firearms& pistol = MakeWeapon("Pistol");
    MakeManager({&pistol});
    Tap(Key::G);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"ERROR: Dropout item is null! Item index in weapons: 0"});
    log.Clear();
    EXPECT_FALSE(WeaponsManager::WeaponIsAvailable(0));
    EXPECT_FALSE(pistol.GetObject().ActiveSelf());
    // -1 stands for no weapon in hand: the only slot has been emptied and there is no next one to
    // bring in.
    EXPECT_EQ(WeaponsManager::weaponIndex(), -1);
    EXPECT_EQ(WeaponsManager::weaponsCount(), 0);

    // 40 is more than the 32 a magazine holds, so the amount is cut when the pistol takes it.
    // weaponIndex is left at its default, and the checks below expect slot 0 to be filled.
    MakePickup("PistolOnTheFloor", EPickupType::Firearms, 1, [](Tarrow::Pickup& p) { p.amount = 40; });
    Step(3);
    Use();
    // Unlike the pick-up taken with the rifle in hand, which left the index alone, this one
    // selects its weapon.
    EXPECT_EQ(WeaponsManager::weaponIndex(), 0);
    EXPECT_TRUE(pistol.GetObject().ActiveSelf());
    EXPECT_EQ(pistol.currentSlot().currentAmmo, 32) << "a magazine at most";
}

}  // namespace
