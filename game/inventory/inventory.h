// Inventory: on the player character. A collision with an object carrying an
// `item` opens the inventory panel and puts the object into the first empty
// slot. One placement latches until any collision of the player ends, so a
// single touch never fills two slots. The collected object stays in the
// world; a slot frees itself only when its object is destroyed.
#pragma once

#include <vector>

#include "engine/core/scene_object.h"

class Inventory : public engine::Component {
public:
    engine::Ref<engine::SceneObject> inventory;   // the panel
    engine::Ref<engine::SceneObject> slotHolder;  // its direct children are the slots, in order
    bool inventoryEnable = false;                 // whether the bag button thinks the panel is open
    int slots = 0;
    std::vector<engine::Ref<engine::Transform>> slot;
    bool ItemAdded = false;
    int Rifle = 0;  // the scene's weapon-switching mode (Switching_Gun reads it)

    // Rebuilds the slot list from the slot holder's children; runs before
    // the first frame and may be run again.
    void Start();
    void DetectInventorySlots();
    // Bound to the bag button: flips the open flag and shows or hides the panel to match.
    void BagIcon();
    // Places the last collected object; the argument is ignored.
    void Additem(engine::SceneObject* item);

    void Started() override { Start(); }
    void CollisionStart(const engine::Collision& collision) override;
    void CollisionEnd(const engine::Collision& collision) override;

    static void Describe(engine::ClassBuilder<Inventory>& c);

private:
    engine::Ref<engine::SceneObject> ItemPickUp;  // the last collected object
};
