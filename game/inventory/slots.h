// Slots: one inventory slot, a UI element with a raw image and a button.
// Each frame it works out whether it is free (its object gone) and shows the
// held object's icon; a freed slot keeps showing the last icon. Its button
// switches the weapon in hand among the first four children of the weapon
// holder, by whether the held object is the rifle.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/texture.h"

class Slots : public engine::Component {
public:
    bool empty = true;                               // recomputed each frame
    engine::Ref<engine::SceneObject> weaponManager;  // its children are the weapons
    engine::Ref<engine::SceneObject> item;           // the object held; empty when free
    engine::Ref<engine::Texture> itemImage;          // the icon shown

    // Bound to the slot's button.
    void ChangeWeapon();

    void Frame() override;

    static void Describe(engine::ClassBuilder<Slots>& c);

private:
    engine::SceneObject& Weapon(size_t index) const;
};
