#include "game/inventory/inventory.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_types.h"
#include "game/inventory/item.h"
#include "game/inventory/slots.h"

ENGINE_REGISTER_CLASS(Inventory);

void Inventory::Describe(engine::ClassBuilder<Inventory>& c) {
    c.Field("inventory", &Inventory::inventory);
    c.Field("slotHolder", &Inventory::slotHolder);
    c.Field("inventoryEnable", &Inventory::inventoryEnable);
    c.Field("slots", &Inventory::slots);
    c.Field("slot", &Inventory::slot);
    c.Field("ItemAdded", &Inventory::ItemAdded);
    c.Field("Rifle", &Inventory::Rifle);
    c.Operation("Start", &Inventory::Start);
    c.Operation("DetectInventorySlots", &Inventory::DetectInventorySlots);
    c.Operation("BagIcon", &Inventory::BagIcon);
}

void Inventory::Start() {
    slots = static_cast<int>(slotHolder->GetTransform().ChildCount());
    slot.assign(static_cast<size_t>(slots), nullptr);
    DetectInventorySlots();
}

void Inventory::DetectInventorySlots() {
    const engine::Transform& holder = slotHolder->GetTransform();
    for (int i = 0; i < slots; ++i) {
        // `slots` is a scene field too; a count beyond the children is a scene error, not a crash.
        const size_t at = static_cast<size_t>(i);
        slot[at] = &engine::Require(
            at < holder.ChildCount() && at < slot.size() ? &holder.Child(at) : nullptr, "inventory slot");
    }
}

void Inventory::BagIcon() {
    inventoryEnable = !inventoryEnable;
    inventory->SetActive(inventoryEnable);
}

void Inventory::Additem(engine::SceneObject*) {
    for (int i = 0; i < slots; ++i) {
        Slots& s =
            engine::Require(slot.at(static_cast<size_t>(i))->GetObject().GetComponent<Slots>(), "Slots");
        if (s.empty && !ItemAdded) {
            s.item = ItemPickUp;
            s.itemImage = engine::Require(ItemPickUp->GetComponent<::item>(), "item").icon;
            ItemAdded = true;
        }
    }
}

void Inventory::CollisionStart(const engine::Collision& collision) {
    engine::SceneObject& other = collision.transform->GetObject();
    if (!other.GetComponent<::item>()) return;
    inventory->SetActive(true);
    ItemPickUp = other;
    Additem(&other);
}

void Inventory::CollisionEnd(const engine::Collision&) {
    ItemAdded = false;
}
