// PickupAim: the pick-up part of the player camera's aim step. After each
// aim ray the camera hands it what the ray hit; a collider tagged
// "Tarrow/Pickup" takes over the crosshair: its point shows what using the
// pick-up would do (a prompt by kind, or Cancel when it would do nothing),
// and a use request made with the use action is served here, by the next
// aim step, when the player is near enough. Looking away brings the plain
// point back. The state is process-wide, as the camera's own is.
#pragma once

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "kit/settings/settings_enums.h"
#include "kit/utils/interface_ref.h"
#include "kit/weapons/i_pickup.h"

namespace Tarrow {

class PickupAim {
public:
    // Shows a crosshair mode as the crosshair point's sprite: the HUD's, when
    // there is one. Tests put a recorder here.
    static void ShowOnHud(ECrosshairMode mode);
    static inline void (*showPointSprite)(ECrosshairMode mode) = &ShowOnHud;

    // The aim ray's collider (null for no hit). A pick-up is handled here and
    // answers true; any other hit is only noted as hitCollider and answers
    // false, and the camera then colours its crosshair and calls Reset.
    static bool AimStep(engine::Collider* hit);
    // Back to the plain point, once, after the aim has left a pick-up.
    static void Reset();
    // The use action: asks the next aim step to collect the pick-up in view.
    // Refused while the prompt shows Cancel, the player is dead or a request
    // waits; while zoomed it only leaves the ironsight; nothing while the
    // weapon view zooms, changes weapons or plays an animation.
    static void UseItem();
    // The prompt for a pick-up, by its kind and what the player holds.
    static ECrosshairMode CrosshairModeFor(const IPickup& pickup);

    static engine::Collider* hitCollider() { return s_hitCollider.Get(); }
    static engine::Collider* prevHitCollider() { return s_prevHitCollider.Get(); }
    static IPickup* tmpPickup() { return s_tmpPickup.Get(); }
    static bool inputUse() { return s_inputUse; }
    static bool dirtHair() { return s_dirtHair; }
    static ECrosshairMode crosshairMode() { return s_crosshairMode; }

private:
    static void PickupStep();
    static void Show(ECrosshairMode mode);

    static inline engine::Ref<engine::Collider> s_hitCollider;
    static inline engine::Ref<engine::Collider> s_prevHitCollider;
    static inline InterfaceRef<IPickup> s_tmpPickup;
    static inline bool s_inputUse = false;
    static inline bool s_dirtHair = false;
    static inline ECrosshairMode s_crosshairMode = ECrosshairMode::Point;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
