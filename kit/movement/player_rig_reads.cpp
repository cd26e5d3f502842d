/*
 * Passes each read straight to the rig part that owns the value and keeps no copy, so a caller
 * gets the value as it stands at the moment of the call.
 */
#include "kit/movement/player_rig_reads.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "kit/health/player_character.h"
#include "kit/hud/hud_elements.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"

namespace Tarrow::RigReads {

float MoveHorizontal() {
    return TarrowInputManager::moveHorizontal();
}
float MoveVertical() {
    return TarrowInputManager::moveVertical();
}
float LookHorizontal() {
    return TarrowInputManager::lookHorizontal();
}
float LookVertical() {
    return TarrowInputManager::lookVertical();
}
bool RunAction() {
    return TarrowInputManager::runAction();
}

engine::Transform* PlayerCameraTransform() {
    return PlayerCamera::m_Transform();
}

float WeaponMoveSpeed() {
    return FirstPersonWeaponSway::moveSpeed;
}

bool IronsightBusy() {
    return FirstPersonWeaponSway::ironsightZoomed() || FirstPersonWeaponSway::ironsightZooming();
}

IHealth* PlayerHealth() {
    // The conversion to the IHealth base leaves a null pointer null, so callers can test the
    // result.
    return PlayerCharacter::Instance();
}

void SetDamageTargetPosition(engine::Vec3 position) {
    // Without a HUD the position is dropped, not kept for one made later.
    if (HudElements* hud = HudElements::Instance()) hud->healthBar.SetDamageTargetPosition(position);
}

}  // namespace Tarrow::RigReads
