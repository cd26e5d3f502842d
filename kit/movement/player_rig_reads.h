// What the movement reads of the rest of the player rig: the input manager's
// published move and look values, the player camera, the weapon view's
// speed factor and ironsight state, the player character that takes the
// fall damage and the HUD's health bar. One function each, so the movement
// names those parts in one place only.
#pragma once

#include "engine/math/types.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Tarrow {

class IHealth;

namespace RigReads {

float MoveHorizontal();
float MoveVertical();
float LookHorizontal();
float LookVertical();
bool RunAction();
// The player camera's transform, or null without a player camera.
engine::Transform* PlayerCameraTransform();
// The weapon view's factor on the walking, running and crouching speed.
float WeaponMoveSpeed();
// The ironsight is zoomed or on its way in or out; no running then.
bool IronsightBusy();
// The player character, or null.
IHealth* PlayerHealth();
// Tells the HUD's health bar where a damage came from.
void SetDamageTargetPosition(engine::Vec3 position);

}  // namespace RigReads
}  // namespace Tarrow
