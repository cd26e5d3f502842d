// WeaponInformer: the HUD's weapon panel, the loaded and stock ammunition
// counts, the ammunition icon and the fire mode's icon, written by the
// weapons.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "kit/weapons/weapon_enums.h"

namespace Tarrow {

struct WeaponInformer {
    engine::Ref<engine::Text> allAmmoText;
    engine::Ref<engine::Text> currentAmmoText;
    engine::Ref<engine::Image> ammoIcon;
    engine::Ref<engine::Image> shootingModeIcon;
    engine::Ref<engine::Sprite> SMAutomatic;
    engine::Ref<engine::Sprite> SMSingle;
    engine::Ref<engine::Sprite> SMDouble;
    engine::Ref<engine::Sprite> SMTriple;

    void UpdateCurrentAmmoInfo(int count) const;
    void UpdateAllAmmoInfo(int count) const;
    void UpdateAmmoIcon(engine::Ref<engine::Sprite> sprite) const;
    // The sprite of that mode; SMAutomatic for any mode without one.
    void UpdateShootingModeIcon(EFiringMode mode) const;
    // Shows or hides the panel (the ammunition icon's object).
    void SetActive(bool on) const;

    static void Describe(engine::RecordBuilder<WeaponInformer>& r);
};

}  // namespace Tarrow
