// The pick-up part of the camera's aim step: the prompt the crosshair point
// shows for each kind of pick-up in view, the plain point once the aim
// leaves it, and when a use request is served.
#include "kit/weapons/pickup_aim.h"

#include <gtest/gtest.h>

#include "engine/animation/clip_player.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "support/pickup_fixture.h"

namespace {

using Tarrow::ECrosshairMode;
using Tarrow::EPickupType;
using Tarrow::EWeaponType;
using Tarrow::PickupAim;
using Tarrow::WeaponsManager;

// One row describes the player, the pick-up and the prompt the two should lead to. The rows reuse
// the same four weapon slots, so weaponIndex picks a meaning as well as a slot: 0 is held and
// fires cartridges, 1 and 3 are not held, 2 is held and needs none.
struct PromptCase {
    const char* name;
    EPickupType type;
    int weaponIndex;
    int amount;
    bool fullPlayer;
    bool fullStock;  // ammunition type 0
    int maxWeapons;  // counted weapons carried at most (one is)
    ECrosshairMode expected;
};

// GoogleTest prints a failing parameter with this operator; without it the struct would show up as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const PromptCase& c) {
    return os << c.name;
}

class PickupAimTest : public kit_testing::PickupTest {};
class PromptTest : public PickupAimTest, public testing::WithParamInterface<PromptCase> {};

// Slots: 0 a pistol in hand, 1 a rifle not held, 2 a knife held (Keep), 3
// grenades not held (Thrown).
TEST_P(PromptTest, ThePointShowsWhatUsingThePickupWouldDo) {
    const PromptCase& c = GetParam();
    if (c.fullStock) backpack->ammunition[0].currentAmmo = 200;
    if (c.fullPlayer) player->IncrementHealth(100);
    // The grenade's projectile slot below refers to ammunition type 1, so the list needs a second
    // entry beside type 0, which the rows fill or leave as it is.
    backpack->ammunition.push_back({0, 10, nullptr});
    Tarrow::Firearms& grenade =
        MakeWeapon("Grenade", std::function<void(Tarrow::Firearms&)>([this](Tarrow::Firearms& f) {
                       f.projectiles[0] = {1, 0, bullet};  // spent, none in stock
                   }));
    // The order of this list gives the slot numbers, which the weaponIndex of the rows and the
    // m.weapons lines below both rely on.
    MakeManager({&MakeWeapon("Pistol"), &MakeWeapon("Rifle"), &MakeWeapon("Knife"), &grenade},
                [&c](WeaponsManager& m) {
                    // The pistol is the one counted weapon here, as the knife is of type Keep.
                    // With a limit of 2 the rifle still fits and the prompt is Hand; with a limit
                    // of 1 it would have to replace the pistol, so the prompt is Swap. Grenades
                    // are not counted, so they give Hand even at 1.
                    m.maxWeapons = c.maxWeapons;
                    m.weapons[1].available = false;
                    m.weapons[2].type = EWeaponType::Keep;
                    m.weapons[3].type = EWeaponType::Thrown;
                });
    MakePickup("Pickup", c.type, 1, [&c](Tarrow::Pickup& p) {
        p.weaponIndex = c.weaponIndex;
        p.amount = c.amount;
    });
    Step(3);
    // Stopping here reports a prompt that never came as such, before the last one is asked for.
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(LastPrompt(), c.expected);
    // The prompt sent to the crosshair and the mode the aim step keeps for itself must agree,
    // since the kept mode also decides whether a use is refused.
    EXPECT_EQ(PickupAim::crosshairMode(), c.expected);
}

// Cancel covers each way of gaining nothing: full health, a full stock, a held weapon with an
// amount of 0, and a held melee weapon, whose amount of 10 counts for nothing. The row names
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PromptTest,
    testing::Values(
        PromptCase{"Health", EPickupType::Health, 0, 10, false, false, 2, ECrosshairMode::Health},
        PromptCase{"HealthWhenFull", EPickupType::Health, 0, 10, true, false, 2, ECrosshairMode::Cancel},
        PromptCase{"ANewWeapon", EPickupType::Firearms, 1, 10, false, false, 2, ECrosshairMode::Hand},
        PromptCase{"ANewWeaponWhenCrowded", EPickupType::Firearms, 1, 10, false, false, 1,
                   ECrosshairMode::Swap},
        PromptCase{"ANewThrownWhenCrowded", EPickupType::Thrown, 3, 10, false, false, 1,
                   ECrosshairMode::Hand},
        PromptCase{"AHeldWeaponsCartridges", EPickupType::Firearms, 0, 10, false, false, 2,
                   ECrosshairMode::Ammo},
        PromptCase{"AHeldWeaponOnAFullStock", EPickupType::Firearms, 0, 10, false, true, 2,
                   ECrosshairMode::Cancel},
        PromptCase{"AHeldWeaponWithoutCartridges", EPickupType::Firearms, 0, 0, false, false, 2,
                   ECrosshairMode::Cancel},
        PromptCase{"AHeldMeleeWeapon", EPickupType::Melee, 2, 10, false, false, 2, ECrosshairMode::Cancel},
        PromptCase{"Ammo", EPickupType::Ammo, 0, 10, false, false, 2, ECrosshairMode::Ammo},
        PromptCase{"AmmoOnAFullStock", EPickupType::Ammo, 0, 10, false, true, 2, ECrosshairMode::Cancel}),
    [](const testing::TestParamInfo<PromptCase>& p) { return std::string(p.param.name); });

// Covers both ways out of a prompt, an empty view and another object in view, after a pick-up that
// is in line but too far away.
TEST_F(PickupAimTest, APickupOutOfReachPromptsNothingAndLookingAwayBringsThePointBackOnce) {
    MakeManager({&MakeWeapon("Pistol")});
    Tarrow::Pickup& far = MakePickup("Far", EPickupType::Ammo, 3);
    Step(3);
    EXPECT_EQ(Prompts(), std::vector<ECrosshairMode>{}) << "1.5 m at most from the player";
    EXPECT_TRUE(PickupAim::dirtHair());

    // One metre ahead now, inside the reach of 1.5 m that the 3 m before exceeded.
    far.GetTransform().SetPosition({0, 1, 1});
    Step(3);
    EXPECT_EQ(LastPrompt(), ECrosshairMode::Ammo);
    // Drops the prompts gathered so far, so that the comparison below sees just those sent after
    // the aim left the pick-up.
    Prompts().clear();
    far.GetTransform().SetPosition({5, 1, 1});  // out of the aim: nothing hit
    Step(3);
    Wall(2);  // something else in the aim
    Step(3);
    // Six frames without a pick-up in view, three with nothing hit and three on the wall, must
    // give one Point between them: the prompt is sent on the change, not in every frame.
    EXPECT_EQ(Prompts(), std::vector<ECrosshairMode>{ECrosshairMode::Point});
    EXPECT_EQ(PickupAim::crosshairMode(), ECrosshairMode::Point);
    // A pick-up still remembered here could be collected by a use made while looking at the wall.
    EXPECT_EQ(PickupAim::tmpPickup(), nullptr);
}

// The request waits for the next aim step on a pick-up, which always
// clears it: a request made while none was in view collects nothing.
TEST_F(PickupAimTest, AUseRequestIsServedByTheNextAimStepOnAPickupCollectedOrNot) {
    MakeManager({&MakeWeapon("Pistol")});
    // An empty stock leaves room for the whole box, so a wrongly served request would show in the
    // count.
    backpack->ammunition[0].currentAmmo = 0;
    Use();
    EXPECT_TRUE(PickupAim::inputUse()) << "pending";
    Tarrow::Pickup& box = MakePickup("Box", EPickupType::Ammo);
    Step(3);
    // The first aim step that finds the box drops the old request without serving it, so the stock
    // stays at 0 and the box keeps its 10.
    EXPECT_FALSE(PickupAim::inputUse());
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(0), 0) << "it was not in view when asked";
    EXPECT_EQ(box.amount, 10);

    // The same key press now finds the prompt already shown, and the stock goes from 0 to 10.
    Use();
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(0), 10);
}

TEST_F(PickupAimTest, UseIsRefusedWhileThePromptShowsCancelOrThePlayerIsDead) {
    MakeManager({&MakeWeapon("Pistol")});
    backpack->ammunition[0].currentAmmo = 200;
    MakePickup("Box", EPickupType::Ammo);
    Step(3);
    // The refusal below depends on the mode being Cancel at the moment of the press, so the test
    // makes sure of it first.
    ASSERT_EQ(PickupAim::crosshairMode(), ECrosshairMode::Cancel);
    input.PressKey(engine::Key::E);
    Step();
    input.ReleaseKey(engine::Key::E);
    EXPECT_FALSE(PickupAim::inputUse());

    // Making room turns the prompt from Cancel to Ammo. That takes away the first reason to
    // refuse, and the player's death is the one left to test.
    backpack->ammunition[0].currentAmmo = 0;
    Step(3);
    ASSERT_EQ(PickupAim::crosshairMode(), ECrosshairMode::Ammo);
    player->Kill();
    // Called directly rather than through the key, so the refusal has to come from UseItem itself
    // and not from input that stops at death.
    PickupAim::UseItem();
    EXPECT_FALSE(PickupAim::inputUse());
}

TEST_F(PickupAimTest, UseWhileZoomedLeavesTheIronsightAndCollectsNothing) {
    using Tarrow::FirstPersonWeaponSway;
    // The sway component sits on a model two levels below the weapon, next to the clip player, and
    // zoomPos gives the ironsight a place to move to.
    Tarrow::Firearms& rifle =
        MakeWeapon("Rifle", std::function<void(Tarrow::Firearms&)>([this](Tarrow::Firearms& f) {
                       engine::SceneObject& pivot = Create("Pivot", &f.GetTransform());
                       engine::SceneObject& model = Create("Model", &pivot.GetTransform());
                       model.AddComponent<engine::ClipPlayer>();
                       model.AddComponent<FirstPersonWeaponSway>().zoomPos = {0, -0.1f, 0.2f};
                   }));
    // In Click mode one tap zooms and the zoom holds after the key is let go, so the use key can
    // be pressed while zoomed.
    MakeManager({&rifle}, [](WeaponsManager& m) { m.ironsightingMode = Tarrow::EIronsightingMode::Click; });
    backpack->ammunition[0].currentAmmo = 0;
    Tarrow::Pickup& box = MakePickup("Box", EPickupType::Ammo);
    // The tap waits until the weapon change is over, and the check after it waits until the zoom
    // has finished moving.
    StepWhile(&FirstPersonWeaponSway::isChanging);
    Tap(engine::Key::Mouse1);
    StepWhile(&FirstPersonWeaponSway::ironsightZooming);
    ASSERT_TRUE(FirstPersonWeaponSway::ironsightZoomed());

    // This press is spent on leaving the ironsight: no request stays pending, so nothing is
    // collected later when the zoom has ended.
    Use();
    EXPECT_FALSE(PickupAim::inputUse());
    StepWhile(&FirstPersonWeaponSway::ironsightZooming);
    EXPECT_FALSE(FirstPersonWeaponSway::ironsightZoomed()) << "left the ironsight";
    EXPECT_EQ(box.amount, 10);
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(0), 0);
    Use();
    EXPECT_EQ(Tarrow::AmmoBackpack::GetCurrentAmmo(0), 10) << "the next press collects";
}

}  // namespace
