// Pick-ups collected with the use action in the real frame loop: what each
// kind gives and what is left of it, the drop chance of a pick-up dropped at
// a death, and the respawn cycle of a collected one.
#include "kit/weapons/pickup.h"

#include <gtest/gtest.h>

#include <ostream>

#include "kit/health/health.h"
#include "kit/health/respawner.h"
#include "support/pickup_fixture.h"

namespace {

using Tarrow::EPickupType;
using Tarrow::EWeaponType;
using Tarrow::Firearms;
using Tarrow::WeaponsManager;

// The player's state after a use, and what is left of the pick-up.
struct Outcome {
    // The defaults are the state before the use, so an expected outcome names just the fields that
    // a pick-up changes. A case that starts from another stock or from full health has to state
    // that value too.
    int health = 75;
    int stock = 100;         // ammunition type 0, of 200
    int grenadeStock = 0;    // type 1, of 10
    int rifleLoaded = -1;    // -1: the rifle's slot is not available
    int grenadeLoaded = -1;  // -1: the grenade's slot is not available
    bool collected = false;  // the pick-up is gone
    // It stays 0 for a collected pick-up, whatever was lost with it: 25 cartridges on a stock of
    // 190 fill 10 places, and the other 15 vanish with the box.
    int left = 0;            // its amount when it stays
    int sounds = 0;
    // Comparing all the members makes a case fail on side effects as well, such as a sound played
    // by a refused pick-up or grenades added by a rifle.
    bool operator==(const Outcome&) const = default;
};

// Prints every field, so a failed comparison shows at once which part of the outcome differs.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{health " << o.health << ", stock " << o.stock << ", grenade stock " << o.grenadeStock
              << ", rifle " << o.rifleLoaded << ", grenade " << o.grenadeLoaded << ", collected "
              << o.collected << ", left " << o.left << ", sounds " << o.sounds << "}";
}

// The rig is built from stockBefore, fullPlayer and rifleHeld, and the pick-up from type, amount
// and the two indices. An index that does not matter to a kind is left at 0.
struct PickupCase {
    const char* name;
    EPickupType type;
    int amount;
    int weaponIndex;
    int ammoIndex;
    int stockBefore;  // type 0
    bool fullPlayer;  // the player starts at full health
    bool rifleHeld;   // the rifle's slot starts available
    Outcome expected;
};

std::ostream& operator<<(std::ostream& os, const PickupCase& c) {
    return os << c.name;
}

class PickupCycleTest : public kit_testing::PickupTest {};

// Keeps pointers to the rifle and the grenade, because Observed reads their loaded rounds after
// the use. MakeRig must therefore run before Observed.
class PickupItemTest : public kit_testing::PickupTest, public testing::WithParamInterface<PickupCase> {
protected:
    // Slot 0 a pistol in hand, slot 1 a rifle with a magazine of 25, slot 2
    // grenades (thrown, type 1, none loaded or in stock).
    void MakeRig(const PickupCase& c) {
        // Replaces the whole list, so the indices are fixed: type 0 holds up to 200 and type 1 up
        // to 10. The grenade's projectile slot below refers to type 1.
        backpack->ammunition = {{c.stockBefore, 200, nullptr}, {0, 10, nullptr}};
        Firearms& pistol = MakeWeapon("Pistol");
        // The small magazine makes the limit visible: a new rifle that brings 30 rounds is loaded
        // with 25, while the stock stays at 100.
        rifle = &MakeWeapon("Rifle", std::function<void(Firearms&)>([](Firearms& f) { f.maxAmmo = 25; }));
        grenade = &MakeWeapon("Grenade", std::function<void(Firearms&)>([this](Firearms& f) {
                                  f.projectiles[0] = {1, 0, bullet};
                              }));
        MakeManager({&pistol, rifle, grenade}, [&c](WeaponsManager& m) {
            // This flag separates the two rifle cases. An unavailable slot gains the weapon
            // itself, an available one passes the rounds on to the stock.
            m.weapons[1].available = c.rifleHeld;
            m.weapons[2].type = EWeaponType::Thrown;
        });
        if (c.fullPlayer) player->IncrementHealth(100);
    }
    // Takes the object as a Ref, which reads as null once the object is destroyed. The plain
    // pointer may dangle by then, so it is followed only while the Ref still holds.
    Outcome Observed(const engine::Ref<engine::SceneObject>& object, const Tarrow::Pickup* pickup) const {
        Outcome o;
        o.health = player->CurrentHealth();
        o.stock = Tarrow::AmmoBackpack::GetCurrentAmmo(0);
        o.grenadeStock = Tarrow::AmmoBackpack::GetCurrentAmmo(1);
        // A weapon object exists whether or not its slot is available, so its loaded rounds are
        // reported just for an available slot and -1 stands for the rest.
        o.rifleLoaded = WeaponsManager::WeaponIsAvailable(1) ? rifle->currentSlot().currentAmmo : -1;
        o.grenadeLoaded = WeaponsManager::WeaponIsAvailable(2) ? grenade->currentSlot().currentAmmo : -1;
        o.collected = !object;
        o.left = object ? pickup->amount : 0;
        o.sounds = OneShotSounds();
        return o;
    }

    Firearms* rifle = nullptr;
    Firearms* grenade = nullptr;
};

// Worked through for a held rifle: 30 rounds meet a stock of 180 of 200, so 20 go in and the
// pick-up stays with 10. Three grenades for an empty slot load it with 3 and add 2 to the stock,
// one less than the amount.
TEST_P(PickupItemTest, UseGivesWhatTheKindGivesAndKeepsTheRest) {
    const PickupCase& c = GetParam();
    MakeRig(c);
    Tarrow::Pickup& pickup = MakePickup("Pickup", c.type, 1, [&](Tarrow::Pickup& p) {
        p.amount = c.amount;
        p.weaponIndex = c.weaponIndex;
        p.ammoIndex = c.ammoIndex;
        // With a clip set, the count of one-shot sounds tells a use that gave something from one
        // that was refused.
        p.pickupSound = &Clip("Collect", 1);
    });
    // Taken before the use, since the pick-up may be gone afterwards and could no longer be asked
    // for its object.
    const engine::Ref<engine::SceneObject> object = pickup.GetObject();
    Step(3);  // in view
    Use();
    EXPECT_EQ(Observed(object, &pickup), c.expected);
    // A new rifle or grenade becomes available without being drawn, as there is room for it.
    EXPECT_EQ(WeaponsManager::weaponIndex(), 0) << "the pistol stays in hand";
}

// Amounts: health 10 on 75 of 100; a rifle of 30 for a magazine of 25; 30
// cartridges on a stock of 180 of 200; 25 on 190; three grenades.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PickupItemTest,
    testing::Values(PickupCase{"Health",
                               EPickupType::Health,
                               10,
                               0,
                               0,
                               100,
                               false,
                               false,
                               {.health = 85, .collected = true, .sounds = 1}},
                    PickupCase{"HealthOnAFullPlayer",
                               EPickupType::Health,
                               10,
                               0,
                               0,
                               100,
                               true,
                               false,
                               {.health = 100, .left = 10}},
                    PickupCase{"ANewRifleLoadsAMagazineAtMost",
                               EPickupType::Firearms,
                               30,
                               1,
                               0,
                               100,
                               false,
                               false,
                               {.rifleLoaded = 25, .collected = true, .sounds = 1}},
                    PickupCase{"ARifleHeldGivesWhatFitsAndStays",
                               EPickupType::Firearms,
                               30,
                               1,
                               0,
                               180,
                               false,
                               true,
                               {.stock = 200, .rifleLoaded = 32, .left = 10, .sounds = 1}},
                    PickupCase{"AmmoFillsUpAndGoesWithTheRest",
                               EPickupType::Ammo,
                               25,
                               0,
                               0,
                               190,
                               false,
                               false,
                               {.stock = 200, .collected = true, .sounds = 1}},
                    PickupCase{"AmmoOnAFullTypeDoesNothing",
                               EPickupType::Ammo,
                               25,
                               0,
                               0,
                               200,
                               false,
                               false,
                               {.stock = 200, .left = 25}},
                    PickupCase{"ThrownLoadsTheSlotAndStocksTheRestButOne",
                               EPickupType::Thrown,
                               3,
                               2,
                               1,
                               100,
                               false,
                               false,
                               {.grenadeStock = 2, .grenadeLoaded = 3, .collected = true, .sounds = 1}}),
    [](const testing::TestParamInfo<PickupCase>& p) { return std::string(p.param.name); });

// With a respawner the object is hidden and reused instead of destroyed, which is why the pickup
// reference may be read throughout this test.
TEST_F(PickupCycleTest, ACollectedPickupWithARespawnerComesBackWithItsAmountAfterItsTime) {
    MakeManager({&MakeWeapon("Pistol")});
    backpack->ammunition[0].currentAmmo = 190;
    Tarrow::Pickup& pickup = MakePickup("Box", EPickupType::Ammo, 1, [](Tarrow::Pickup& p) {
        p.amount = 25;
        auto& respawner = p.GetObject().AddComponent<Tarrow::Respawner>();
        // Equal bounds leave nothing to chance: the respawn is due exactly 2 s after the
        // collection.
        respawner.minRespawnTime = respawner.maxRespawnTime = 2;
    });
    Step(3);
    Use();
    EXPECT_FALSE(pickup.GetObject().ActiveSelf()) << "hidden at once";
    // The stock took 10 of the 25 to get from 190 to 200. The rest stays in the hidden pick-up
    // until the respawn sets the amount back.
    EXPECT_EQ(pickup.amount, 15);
    // Looks just before and just after the 2 s: at 1.9 s it is still hidden, at 2.1 s it is back.
    Simulate(1.9f);
    EXPECT_FALSE(pickup.GetObject().ActiveSelf());
    Simulate(0.2f);
    ASSERT_TRUE(pickup.GetObject().ActiveSelf());
    EXPECT_EQ(pickup.amount, 25) << "back with its amount";
    // The stock is still full, and the returned box was not collected again by itself.
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(0), 200);
}

// A death's drops draw whether they stay: never with a chance of 0, always
// with 100, about three in four with the default.
TEST_F(PickupCycleTest, ADeathDropStaysWithItsDropChance) {
    // Owns the template trees that the deathDrops entries refer to, so it has to live as long as
    // the loop that kills the bodies.
    std::vector<engine::ObjectTree> templates;
    const auto dropOf = [&templates](int chance) {
        // The chance becomes part of the name, which lets the drops of one kind be counted apart
        // from the others after all the deaths.
        engine::SceneObject& root = templates.emplace_back().Add("Drop" + std::to_string(chance));
        root.AddComponent<Tarrow::Pickup>().dropChance = chance;
        return engine::Ref<engine::SceneObject>(root);
    };
    const auto dropsLeft = [this](const std::string& name) {
        return kit_testing::CachedCount(runtime, name);
    };
    constexpr int kDeaths = 400;
    for (int i = 0; i < kDeaths; ++i) {
        // A new body for every round, because a death drops its items once.
        engine::SceneObject& victim = Create("Body");
        auto& health = victim.AddComponent<Tarrow::Health>();
        health.deathDrops = {dropOf(0), dropOf(100), dropOf(75)};
        // One frame passes before the damage and one after it, so a death is dealt with before the
        // next body is made.
        Step();
        health.DecrementHealth(1000);
        Step();
    }
    EXPECT_EQ(dropsLeft("Drop0"), 0);
    EXPECT_EQ(dropsLeft("Drop100"), kDeaths);
    // Of 400 draws at 75 percent, 300 are expected with a standard deviation of about 8.7. The
    // margin of 40 is more than four times that, so chance alone will hardly ever fail the test.
    EXPECT_NEAR(dropsLeft("Drop75"), kDeaths * 0.75, 40);
}

}  // namespace
