/*
 * Checks how touched items reach the inventory slots and how the panel, the bag button and the
 * icons react. The player is walked into solid items; a contact opens the panel and puts the item
 * into the first empty slot, and the ItemAdded latch then blocks further pick-ups until the
 * contacts end. Other tests fill slots directly through their item link and run a frame so that
 * the slots take it over. Held() and Shown() read back the object and the icon of a slot.
 */
#include "game/inventory/item_display.h"
#include "support/inventory_fixture.h"

namespace {

using engine::Vec3;

class InventoryPickUp : public testing_support::InventoryTest {
protected:
    // Walks the player forwards into an item 1.5 m ahead of the start and leaves it pressed there.
    void WalkInto() {
        // At 2 m/s for 1.5 s the player would cover 3 m, but the item 1.5 m ahead stops it. The
        // walk speed is left set, so the player keeps pushing in any later Simulate().
        walker.walk = {0, 0, 2};
        Simulate(1.5f);
    }
    // Walks back until every contact with the item has ended.
    void WalkAway() { Walk({0, 0, -2}, 1.0f); }
};

TEST_F(InventoryPickUp, SlotListFollowsTheHolderChildrenAndIsRebuiltOnStart) {
    Inventory& inv = MakeInventory(4, true);
    Step();
    ASSERT_EQ(inv.slots, 4);
    ASSERT_EQ(inv.slot.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(inv.slot[static_cast<size_t>(i)].Get(), &slots[static_cast<size_t>(i)]->GetTransform())
            << i;

    auto& extra = AddRect("Slot4", {405, 5}, {90, 90}, &holder->GetTransform());
    EXPECT_EQ(inv.slots, 4) << "the count is taken at start only";
    // Calling Start() again must rebuild the list and not append to it: after an append, entry 4
    // would be the first slot again instead of the new one.
    inv.Start();
    ASSERT_EQ(inv.slots, 5);
    EXPECT_EQ(inv.slot[4].Get(), &extra.GetTransform());
}

TEST_F(InventoryPickUp, TouchOpensThePanelAndFillsOnlyTheFirstEmptySlotPerContact) {
    Inventory& inv = MakeInventory(3);
    auto& iconA = Icon("medkit");
    auto& iconB = Icon("ammo");
    auto& a = MakeItem("Medkit", 0, 1.5f, iconA);
    auto& b = MakeItem("Ammo", 10, 0, iconB);
    Step();
    ASSERT_FALSE(inv.inventory->ActiveSelf());

    WalkInto();
    EXPECT_TRUE(inv.inventory->ActiveSelf());
    EXPECT_FALSE(inv.inventoryEnable) << "a pick-up opens the panel without telling the bag button";
    EXPECT_TRUE(inv.ItemAdded);
    EXPECT_EQ(Held(0), &a);
    EXPECT_EQ(Held(1), nullptr);
    EXPECT_EQ(Held(2), nullptr);
    EXPECT_EQ(Shown(0), &iconA);
    EXPECT_FALSE(slots[0]->empty);
    EXPECT_TRUE(slots[1]->empty);
    EXPECT_FALSE(a.IsDestroyScheduled());
    EXPECT_TRUE(a.ActiveSelf()) << "the collected object stays in the world";

    // A second item pushed against the player while it still leans on the
    // first: no contact has ended, so the latch holds.
    b.GetTransform().SetPosition({0.85f, 0.5f, player.GetTransform().Position().z});
    Simulate(0.5f);
    EXPECT_EQ(Held(1), nullptr);
    EXPECT_EQ(Held(2), nullptr);

    // Leaving ends the contacts and frees the latch; the same object goes into the next slot.
    b.GetTransform().SetPosition({10, 0.5f, 0});
    WalkAway();
    EXPECT_FALSE(inv.ItemAdded);
    WalkInto();
    EXPECT_EQ(Held(0), &a);
    // A collected item stays in the world and is not checked against the slots already filled, so
    // one object may occupy several slots.
    EXPECT_EQ(Held(1), &a);
    EXPECT_EQ(Held(2), nullptr);
    EXPECT_EQ(Shown(1), &iconA);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(InventoryPickUp, WithEverySlotFullATouchStillOpensThePanelAndPlacesNothing) {
    Inventory& inv = MakeInventory(2, true);
    auto& first = MakeItem("Rock", 10, 10, Icon("rock"));
    slots[0]->item = first;
    slots[1]->item = first;
    auto& late = MakeItem("Late", 0, 1.5f, Icon("late"));
    Step();
    // The panel must be closed before the walk, or finding it open afterwards would not show that
    // the touch opened it.
    Click(BagCentre());
    ASSERT_FALSE(inv.inventory->ActiveSelf());
    WalkInto();
    EXPECT_TRUE(inv.inventory->ActiveSelf());
    // The latch is set by placing an item, not by touching one, so it stays free when no slot can
    // take anything.
    EXPECT_FALSE(inv.ItemAdded);
    EXPECT_EQ(Held(0), &first);
    EXPECT_EQ(Held(1), &first);
    EXPECT_NE(Held(0), &late);
}

// The button works from its own inventoryEnable flag, not from the panel's state. Two clicks first
// show the two in step; the pick-up then opens the panel with the flag still false, so closing it
// takes two clicks.
TEST_F(InventoryPickUp, BagButtonAfterAPickUpOpenedThePanelFirstKeepsItOpenThenCloses) {
    Inventory& inv = MakeInventory(3);
    MakeItem("Medkit", 0, 1.5f, Icon("medkit"));
    Step();
    Click(BagCentre());
    EXPECT_TRUE(inv.inventoryEnable);
    EXPECT_TRUE(inv.inventory->ActiveSelf());
    Click(BagCentre());
    EXPECT_FALSE(inv.inventoryEnable);
    EXPECT_FALSE(inv.inventory->ActiveSelf());

    WalkInto();
    ASSERT_TRUE(inv.inventory->ActiveSelf());
    Click(BagCentre());
    EXPECT_TRUE(inv.inventoryEnable);
    EXPECT_TRUE(inv.inventory->ActiveSelf())
        << "the flag was false, so the first press 'opens' an open panel";
    Click(BagCentre());
    EXPECT_FALSE(inv.inventoryEnable);
    EXPECT_FALSE(inv.inventory->ActiveSelf());
}

TEST_F(InventoryPickUp, ASlotWhoseObjectIsDestroyedIsFreedButKeepsItsIconUntilRefilled) {
    Inventory& inv = MakeInventory(2, true);
    auto& iconOld = Icon("old");
    auto& iconNew = Icon("new");
    auto& gone = MakeItem("Gone", 10, 10, iconOld);
    auto& kept = MakeItem("Kept", 12, 10, iconOld);
    slots[0]->item = gone;
    slots[1]->item = kept;
    Step();
    ASSERT_FALSE(slots[0]->empty);
    ASSERT_EQ(Shown(0), &iconOld);

    runtime.Destroy(gone);
    Step();  // the destruction takes effect at the end of this frame
    // The slot can notice the loss only in a frame that begins after the object is gone, hence a
    // second step.
    Step();
    EXPECT_TRUE(slots[0]->empty);
    EXPECT_EQ(Held(0), nullptr);
    EXPECT_EQ(Shown(0), &iconOld);

    auto& fresh = MakeItem("Fresh", 0, 1.5f, iconNew);
    WalkInto();
    EXPECT_TRUE(inv.ItemAdded);
    // The freed slot 0 comes before the occupied slot 1 in the search, so it is the one refilled,
    // and its old icon is replaced at last.
    EXPECT_EQ(Held(0), &fresh);
    EXPECT_EQ(Held(1), &kept);
    EXPECT_EQ(Shown(0), &iconNew);
}

TEST_F(InventoryPickUp, ItemDisplayShowsItsFixedItemAndKeepsTheIconWhenItGoes) {
    auto& icon = Icon("grenade");
    auto& shown = MakeItem("HandGrenade", 10, 10, icon);
    auto& rect = AddRect("GrenadeIcon", {0, 500}, {64, 64});
    auto& image = rect.GetObject().AddComponent<engine::RawImage>();
    auto& display = rect.GetObject().AddComponent<itemDisplay>();
    display.item = shown;
    Step();
    EXPECT_EQ(image.texture.Get(), &icon);
    EXPECT_EQ(display.itemImage.Get(), &icon);
    runtime.Destroy(shown);
    // Two frames: the object goes at the end of the first, and the display runs without its item
    // in the second. It must neither clear the picture nor log an error.
    Step(2);
    EXPECT_EQ(image.texture.Get(), &icon);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
