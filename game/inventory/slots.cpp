/*
 * Keeps a slot's state derived from one reference: Frame reads the held object and works out the
 * free flag and the picture from it, so whoever fills the slot only has to set item. The button
 * path reads the same reference and turns it into on/off states for children of the weapon holder,
 * found by index.
 */
#include "game/inventory/slots.h"

#include "engine/core/runtime.h"
#include "engine/ui/raw_image.h"
#include "game/inventory/item.h"

ENGINE_REGISTER_CLASS(Slots);

void Slots::Describe(engine::ClassBuilder<Slots>& c) {
    c.Field("empty", &Slots::empty);
    c.Field("weaponManager", &Slots::weaponManager);
    c.Field("item", &Slots::item);
    c.Field("itemImage", &Slots::itemImage);
    c.Operation("ChangeWeapon", &Slots::ChangeWeapon);
}

void Slots::Frame() {
    if (engine::SceneObject* held = item.Get()) {
        empty = false;
        // ::item is the component class; plain item is this slot's reference to the held object.
        itemImage = engine::Require(held->GetComponent<::item>(), "item").icon;
        engine::Require(GetComponent<engine::RawImage>(), "RawImage").texture = itemImage;
    } else {
        empty = true;
    }
}

engine::SceneObject& Slots::Weapon(size_t index) const {
    const engine::Transform& holder = weaponManager->GetTransform();
    // A holder with fewer weapons is a scene error, reported like a missing link.
    return engine::Require(index < holder.ChildCount() ? &holder.Child(index) : nullptr,
                           "weapon under weaponManager")
        .GetObject();
}

// A rifle ends with child 3 on and children 0 and 2 off. For other objects child 1's own flag
// decides: on gives 2 on and 3 off, off gives 3 on and 2 off.
void Slots::ChangeWeapon() {
    engine::SceneObject* held = item.Get();
    if (!held) return;
    if (held->Name() == "Rifle_World") {
        if (Weapon(0).ActiveSelf()) Weapon(0).SetActive(false);
        Weapon(3).SetActive(true);
        Weapon(2).SetActive(false);
    } else if (Weapon(1).ActiveSelf()) {
        Weapon(3).SetActive(false);
        Weapon(2).SetActive(true);
        GetRuntime().GetLog().Info("222");
    } else {
        Weapon(3).SetActive(true);
        Weapon(2).SetActive(false);
    }
}
