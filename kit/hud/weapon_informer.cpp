/*
 * Writes the ammunition counts and icons of the weapon panel into the widgets set in the scene.
 * Each update stands alone and keeps no state here, so the calls may come in any order, and a
 * widget that is not set is skipped.
 */
#include "kit/hud/weapon_informer.h"

#include <string>

#include "engine/core/scene_object.h"

namespace Tarrow {

void WeaponInformer::Describe(engine::RecordBuilder<WeaponInformer>& r) {
    r.Name("WeaponInformer");
    r.Field("allAmmoText", &WeaponInformer::allAmmoText)
        .Field("currentAmmoText", &WeaponInformer::currentAmmoText)
        .Field("ammoIcon", &WeaponInformer::ammoIcon)
        .Field("shootingModeIcon", &WeaponInformer::shootingModeIcon)
        .Field("SMAutomatic", &WeaponInformer::SMAutomatic)
        .Field("SMSingle", &WeaponInformer::SMSingle)
        .Field("SMDouble", &WeaponInformer::SMDouble)
        .Field("SMTriple", &WeaponInformer::SMTriple);
}

void WeaponInformer::UpdateCurrentAmmoInfo(int count) const {
    if (engine::Text* text = currentAmmoText.Get()) text->text = std::to_string(count);
}

void WeaponInformer::UpdateAllAmmoInfo(int count) const {
    if (engine::Text* text = allAmmoText.Get()) text->text = std::to_string(count);
}

void WeaponInformer::UpdateAmmoIcon(engine::Ref<engine::Sprite> sprite) const {
    if (engine::Image* icon = ammoIcon.Get()) icon->sprite = sprite;
}

void WeaponInformer::UpdateShootingModeIcon(EFiringMode mode) const {
    engine::Image* icon = shootingModeIcon.Get();
    if (!icon) return;
    switch (mode) {
        case EFiringMode::Single:
            icon->sprite = SMSingle;
            break;
        case EFiringMode::Double:
            icon->sprite = SMDouble;
            break;
        case EFiringMode::Triple:
            icon->sprite = SMTriple;
            break;
        // Catches the automatic mode together with any mode added later, so the icon does not keep
        // the sprite of the previous weapon's mode.
        default:
            icon->sprite = SMAutomatic;
            break;
    }
}

void WeaponInformer::SetActive(bool on) const {
    // Only the icon's object is switched; the counts and the mode icon disappear with it only as
    // far as they sit below it in the scene.
    if (const engine::Image* icon = ammoIcon.Get()) icon->GetObject().SetActive(on);
}

}  // namespace Tarrow
