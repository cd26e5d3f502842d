/*
 * Checks the two ways of changing weapons: the inventory slot buttons and the separate switch
 * button. Weapons are the children of a holder object, and a selection shows in which children are
 * active, so the tests compare activity flags by child index. WeaponSwitching clicks slots that
 * hold a rifle, another item or nothing. SwitchButton builds on it with a Switching_Gun, whose
 * cycle is chosen by the Rifle number of the linked inventory.
 */
#include <array>

#include "game/inventory/switching_gun.h"
#include "support/inventory_fixture.h"

namespace {

using Flags = std::array<bool, 4>;

class WeaponSwitching : public testing_support::InventoryTest {
protected:
    // A weapon holder with four weapons, active as `active` says.
    engine::SceneObject& MakeHolder(const char* name, Flags active) {
        // Child order is what counts here: flag i belongs to child i, and the scripts pick weapons
        // by the same index.
        auto& h = Create(name);
        for (size_t i = 0; i < active.size(); ++i) {
            auto& w = Create("Weapon" + std::to_string(i), &h.GetTransform());
            w.SetActive(active[i]);
        }
        return h;
    }
    // The holder needs at least four children, since all four indices are read without a check.
    static Flags ActiveOf(const engine::SceneObject& holder) {
        Flags f{};
        for (size_t i = 0; i < f.size(); ++i) f[i] = holder.GetTransform().Child(i).GetObject().ActiveSelf();
        return f;
    }
};

TEST_F(WeaponSwitching, SlotButtonSwitchesByWhetherTheSlotHoldsTheRifle) {
    struct Case {
        const char* held;  // nullptr: the slot is empty
        Flags before, after;
        int logs222;
    };
    // A rifle turns weapons 0 and 2 off and weapon 3 on, and leaves weapon 1 as it was. With
    // another item, weapons 2 and 3 swap and the first two keep their state: if 3 was active it
    // gives way to 2 and "222" is logged, otherwise 3 takes over silently. An empty slot changes
    // nothing.
    const Case cases[] = {
        {"Rifle_World", {true, false, true, false}, {false, false, false, true}, 0},
        {"Rifle_World", {false, true, true, false}, {false, true, false, true}, 0},
        {"Pistol", {true, true, false, true}, {true, true, true, false}, 1},
        {"Pistol", {true, false, true, false}, {true, false, false, true}, 0},
        {nullptr, {true, true, true, false}, {true, true, true, false}, 0},
    };
    // One slot per case, each with a holder of its own, so all cases run in a single scene and no
    // case starts from what another left behind.
    MakeInventory(static_cast<int>(std::size(cases)), true);
    std::vector<engine::SceneObject*> holders;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        holders.push_back(&MakeHolder("WeaponHolder", c.before));
        slots[i]->weaponManager = *holders.back();
        if (c.held) slots[i]->item = MakeItem(c.held, 10.0f + 2 * static_cast<float>(i), 10, Icon(c.held));
    }
    Step();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        log.Clear();
        Click(SlotCentre(static_cast<int>(i)));
        EXPECT_EQ(ActiveOf(*holders[i]), c.after)
            << "case " << i << " holding " << (c.held ? c.held : "nothing");
        EXPECT_EQ(log.Count("222"), c.logs222) << "case " << i;
    }
}

TEST_F(WeaponSwitching, APickedUpRifleTakesItsSlotAndItsButtonBringsUpTheFourthWeapon) {
    MakeInventory(2);
    auto& weapons = MakeHolder("WeaponHolder", {true, false, true, false});
    // Both slots share one holder, so a click on the empty slot would show up in the same flags
    // that the rifle's click changes afterwards.
    for (Slots* s : slots) s->weaponManager = weapons;
    auto& rifle = MakeItem("Rifle_World", 0, 1.5f, Icon("rifle"));
    Walk({0, 0, 2}, 1.5f);
    ASSERT_EQ(Held(0), &rifle);
    Click(SlotCentre(1));
    EXPECT_EQ(ActiveOf(weapons), (Flags{true, false, true, false})) << "the empty slot's button does nothing";
    Click(SlotCentre(0));
    EXPECT_EQ(ActiveOf(weapons), (Flags{false, false, false, true}));
}

TEST_F(WeaponSwitching, SlotButtonWithTooFewWeaponsIsASceneErrorNotACrash) {
    MakeInventory(1, true);
    auto& weapons = Create("WeaponHolder");
    // A single child, while a rifle calls for the fourth. The missing weapon must end up as one
    // logged error and not stop the run.
    Create("OnlyWeapon", &weapons.GetTransform());
    slots[0]->weaponManager = weapons;
    slots[0]->item = MakeItem("Rifle_World", 10, 10, Icon("rifle"));
    Step();
    Click(SlotCentre(0));
    EXPECT_EQ(log.CountContaining("weapon under weaponManager"), 1) << ::testing::PrintToString(log.Texts());
}

class SwitchButton : public WeaponSwitching {
protected:
    // The switch button's gun with four children; an inventory (without
    // slots) gives the switching mode.
    Switching_Gun& MakeGun(int mode, int selected) {
        auto& level = Create("Inventory");
        auto& inv = level.AddComponent<Inventory>();
        inv.slotHolder = Create("SlotHolder", &level.GetTransform());
        inv.Rifle = mode;
        // All four weapons start active, so Shown() can return the start selection only if the
        // script has really hidden the others in its first frame.
        gunHolder = &MakeHolder("Guns", {true, true, true, true});
        auto& gun = gunHolder->AddComponent<Switching_Gun>();
        gun.slot = inv;
        gun.SelectedWeapon = selected;
        button = &MakeButton("Switch", {600, 300}, {100, 100}, *gunHolder, "Switching_Gun", "Switching");
        Step();
        return gun;
    }
    // Removes everything MakeGun() created, so that the next case can reuse the same names and the
    // same button position. The step lets the destruction take effect before anything new is
    // built.
    void DropGun() {
        runtime.Destroy(*gunHolder);
        runtime.Destroy(button->GetObject());
        runtime.Destroy(*runtime.FindObject("Inventory"));
        Step();
    }
    // Gives the index of the one active weapon, -1 for none and -2 for several. Once -2 is reached
    // it stays, because only -1 can turn into an index.
    int Shown() const {
        const Flags f = ActiveOf(*gunHolder);
        int shown = -1;
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i]) shown = shown == -1 ? static_cast<int>(i) : -2;  // -2: more than one
        return shown;
    }
    // Centre of the switch button: corner (600, 300) plus half of 100 x 100.
    static constexpr engine::Vec2 kSwitch{650, 350};
    engine::SceneObject* gunHolder = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(SwitchButton, EachModeRunsItsCycle) {
    struct Case {
        int mode, start;
        std::vector<int> shownAfterPresses;
        int rtyuPerPress;
    };
    // Mode 1 swaps 0 and 3. Mode 2 goes 2, 3, 0 and round again, so the start at 1 is not visited
    // a second time. Modes 3 and 7 count down and wrap from 0 to 3, logging "rtyu" at each press.
    // Modes 0 and -1 leave the selection alone.
    const Case cases[] = {
        {1, 0, {3, 0, 3}, 0}, {2, 1, {2, 3, 0, 2}, 0}, {3, 0, {3, 2, 1, 0, 3}, 1},
        {7, 2, {1, 0, 3}, 1}, {0, 1, {1, 1}, 0},       {-1, 2, {2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " from " + std::to_string(c.start));
        Switching_Gun& gun = MakeGun(c.mode, c.start);
        EXPECT_EQ(Shown(), c.start) << "the start selection";
        log.Clear();
        std::vector<int> shown;
        for (size_t i = 0; i < c.shownAfterPresses.size(); ++i) {
            Click(kSwitch);
            shown.push_back(Shown());
        }
        EXPECT_EQ(shown, c.shownAfterPresses);
        EXPECT_EQ(gun.SelectedWeapon, c.shownAfterPresses.back());
        EXPECT_EQ(log.Count("rtyu"), c.rtyuPerPress * static_cast<int>(c.shownAfterPresses.size()));
        DropGun();
    }
}

TEST_F(SwitchButton, ASelectionPastTheLastChildHidesThemAll) {
    // The children have indices 0 to 3, so 4 matches none of them: all are hidden and no error is
    // logged.
    MakeGun(0, 4);
    EXPECT_EQ(Shown(), -1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(SwitchButton, TwoPressesInOneFrameCompareWithTheLastFrameValue) {
    Switching_Gun& gun = MakeGun(1, 0);
    // Clicking the button object directly lets no frame pass between the two presses, unlike
    // Click(kSwitch). The first press goes from 0 to 3, the second back to 0.
    button->Click();
    EXPECT_EQ(Shown(), 3);
    button->Click();
    EXPECT_EQ(gun.SelectedWeapon, 0);
    EXPECT_EQ(Shown(), 3) << "0 equals the last frame's value, so nothing is re-selected";
    // This frame makes 0 the remembered value while weapon 3 is still the one shown. The next
    // press selects 3 again, and the one after it brings number and picture back together.
    Step();
    Click(kSwitch);
    EXPECT_EQ(gun.SelectedWeapon, 3);
    EXPECT_EQ(Shown(), 3) << "3 differs from the last frame's 0: re-selected, still 3";
    Click(kSwitch);
    EXPECT_EQ(Shown(), 0);
}

}  // namespace
