// What the first-person weapon view reads of the player rig and draws on,
// in one place: the crosshair, which is there only while the HUD is, and
// the player character's transform, whose yaw adds to the camera's pitch
// in the look the weapon sways against.
#pragma once

#include "engine/core/transform.h"
#include "kit/hud/hud_elements.h"

namespace Tarrow::view_rig {

// The HUD's crosshair, or null while there is no HUD.
inline const HudElements::Crosshair* Crosshair() {
    const HudElements* hud = HudElements::Instance();
    return hud ? &hud->crosshair : nullptr;
}

inline void CrosshairSetActive(ECrosshairView view) {
    if (const HudElements::Crosshair* crosshair = Crosshair()) crosshair->SetActive(view);
}

inline void CrosshairUpdatePosition(float spread) {
    if (const HudElements::Crosshair* crosshair = Crosshair()) crosshair->UpdatePosition(spread);
}

// The player character's transform, or null while there is none.
engine::Transform* PlayerTransform();

}  // namespace Tarrow::view_rig
