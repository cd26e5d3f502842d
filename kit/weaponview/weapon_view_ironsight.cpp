// The ironsight zoom, the clip animations and the weapon change turns of
// FirstPersonWeaponSway.
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "kit/movement/first_person_controller.h"
#include "kit/settings/game_settings.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "kit/weaponview/weapon_view_rig.h"

namespace Tarrow {

namespace {

// Rounds to a number of decimal places, halves to even, as the arrival tests
// compare lengths.
double RoundDigits(double value, int digits) {
    // With two digits 1.237 becomes 123.7, then 124, then 1.24; a half such as 0.125 becomes 12.5,
    // then 12, then 0.12.
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

bool SameRounded(float a, float b, int digits) {
    return RoundDigits(a, digits) == RoundDigits(b, digits);
}

}  // namespace

bool FirstPersonWeaponSway::isPlaying() {
    const FirstPersonWeaponSway* view = instance();
    const engine::ClipPlayer* player = view ? view->m_Animation.Get() : nullptr;
    return player && player->IsPlaying();
}

// A zoom under way in either direction is left to finish, so clicks made during it are dropped.
// Press compares the held state and catches up afterwards. In Mixed a short tap is down, then up
// while still zooming, so the sight stays until the next press; a release after the zoom has
// arrived ends it.
void FirstPersonWeaponSway::Ironsighting() {
    if (FirstPersonController::isRunning || s_ironsightZooming) return;
    const bool down = TarrowInputManager::zoomActionDown();
    const bool held = TarrowInputManager::zoomAction();
    const bool up = TarrowInputManager::zoomActionUp();
    switch (WeaponsManager::IronsightingMode(GetRuntime())) {
        case EIronsightingMode::Press:
            if (held && !s_ironsightZoomed) StartZoom();
            if (!held && s_ironsightZoomed) StartUnzoom();
            break;
        case EIronsightingMode::Click:
            if (down) s_ironsightZoomed ? StartUnzoom() : StartZoom();
            break;
        case EIronsightingMode::Mixed:
            if (down) {
                s_ironsightZoomed ? StartUnzoom() : StartZoom();
            } else if (up && s_ironsightZoomed) {
                StartUnzoom();
            }
            break;
    }
}

// The opposite routine is stopped first, as both would move the same parent and cameras. The
// crosshair goes when a zoom starts, but comes back only when ZoomTo has arrived at the unzoomed
// position.
void FirstPersonWeaponSway::StartZoom() {
    view_rig::CrosshairSetActive(ECrosshairView::None);
    StopRoutine("IronsightUnzoomming");
    StartRoutine("IronsightZoomming");
}

void FirstPersonWeaponSway::StartUnzoom() {
    StopRoutine("IronsightZoomming");
    StartRoutine("IronsightUnzoomming");
}

// Acts only on a finished zoom. Unlike Ironsighting it does not ask whether the player is running,
// so it can lower the sight during a run.
void FirstPersonWeaponSway::IronsightUnzoom() {
    FirstPersonWeaponSway* view = instance();
    if (view && s_ironsightZoomed && !s_ironsightZooming) view->StartUnzoom();
}

bool FirstPersonWeaponSway::ZoomStep(engine::Vec3 target, float mainFov, float secondFov) {
    const engine::Time& time = GetRuntime().GetTime();
    const float sm = ironsightSmoothing * time.smoothDelta;
    // Both cameras share one speed state, each call updating it in turn.
    if (engine::Camera* main = PlayerCamera::mainCamera())
        main->fieldOfView = engine::math::Damp(main->fieldOfView, mainFov, m_camFovVel, sm, time.frameDelta);
    if (engine::Camera* second = PlayerCamera::secondCamera())
        second->fieldOfView =
            engine::math::Damp(second->fieldOfView, secondFov, m_camFovVel, sm, time.frameDelta);
    const engine::Vec3 position =
        engine::math::Damp(m_Parent->LocalPosition(), target, m_zoomVel, sm, time.frameDelta);
    m_Parent->SetLocalPosition(position);
    // The position alone decides arrival, by the rounded length of its vector. The fields of view
    // may still be short of their goal, so ZoomTo then sets them outright.
    return SameRounded(glm::length(position), glm::length(target), kIronsightingDigits);
}

void FirstPersonWeaponSway::SetFieldsOfView(float mainFov, float secondFov) {
    if (engine::Camera* main = PlayerCamera::mainCamera()) main->fieldOfView = mainFov;
    if (engine::Camera* second = PlayerCamera::secondCamera()) second->fieldOfView = secondFov;
}

engine::Routine FirstPersonWeaponSway::IronsightZoomming() {
    return ZoomTo(true);
}

engine::Routine FirstPersonWeaponSway::IronsightUnzoomming() {
    return ZoomTo(false);
}

// Takes one ZoomStep per frame until it reports arrival. The flag s_ironsightZooming both holds
// Ironsighting off meanwhile and ends the loop when cleared. Without a parent the routine ends
// before touching the flag, so no zoom is marked as running.
engine::Routine FirstPersonWeaponSway::ZoomTo(bool in) {
    if (!m_Parent) co_return;
    s_ironsightZooming = true;
    while (s_ironsightZooming) {
        // Worked out every frame: the target follows the idle motion.
        const engine::Vec3 base = in ? zoomPos : m_nativePosition;
        const engine::Vec3 target{base.x + m_idleX, base.y + m_idleY, base.z};
        // With a native view of 60 and a zoomFOV of 20 this aims at 40 zooming in and at 60
        // zooming out.
        const float mainFov = in ? m_mainCamNativeFOV - zoomFOV : m_mainCamNativeFOV;
        const float secondFov = in ? m_secondCamNativeFOV - zoomFOV : m_secondCamNativeFOV;
        m_noisePosition = target;
        if (ZoomStep(target, mainFov, secondFov)) {
            s_ironsightZooming = false;
            s_ironsightZoomed = in;
            m_Parent->SetLocalPosition(target);
            SetFieldsOfView(mainFov, secondFov);
            borderSize = in ? m_halfBorderSize : m_fullBorderSize;
            // Worked out from fpMoveSpeed each time, so repeated zooms do not compound: 4 with a
            // factor of 0.5 gives 2, and 4 again after the unzoom.
            moveSpeed = in ? fpMoveSpeed * ironsightMoveSpeed : fpMoveSpeed;
            if (!in)
                view_rig::CrosshairSetActive(GameSettings::ShowCrosshair() ? crosshairView
                                                                           : ECrosshairView::None);
        }
        co_await engine::NextFrame{};
    }
}

void FirstPersonWeaponSway::PlayFireAnimation() {
    engine::ClipPlayer* player = m_Animation.Get();
    if (!fireClip || !player) return;
    const std::string& name = fireClip->Name();
    player->SetSpeed(name, fireAnimSpeed);
    // Back to the start, so a shot fired while the clip still runs shows it from the beginning.
    player->Rewind(name);
    player->Play(name);
}

void FirstPersonWeaponSway::PlayReloadAnimation() {
    engine::ClipPlayer* player = m_Animation.Get();
    if (!reloadClip || !player) return;
    const std::string& name = reloadClip->Name();
    player->SetSpeed(name, reloadAnimSpeed);
    player->Rewind(name);
    player->CrossFade(name, 0.33f);
}

void FirstPersonWeaponSway::DropinAnimation() {
    // Set before the routine starts, so the change counts as running from this call on;
    // DropRoutine clears it at the end.
    s_isChanging = true;
    StartRoutine(DropRoutine(dropoutRotation, m_dropinRotation));
}

void FirstPersonWeaponSway::DropoutAnimation() {
    s_isChanging = true;
    StartRoutine(DropRoutine(m_dropinRotation, dropoutRotation));
}

engine::Routine FirstPersonWeaponSway::DropRoutine(engine::Vec3 from, engine::Vec3 to) {
    GetTransform().SetLocalEulerAngles(from);
    while (DropAnimationPlay(to)) co_await engine::NextFrame{};
    GetTransform().SetLocalEulerAngles(to);
    s_isChanging = false;
}

bool FirstPersonWeaponSway::DropAnimationPlay(engine::Vec3 target) {
    // Plain (not angle-aware) smoothing of the read-back angles, in [0, 360).
    const engine::Time& time = GetRuntime().GetTime();
    engine::Transform& model = GetTransform();
    const engine::Vec3 angles = engine::math::Damp(model.LocalEulerAngles(), target, m_velRotation,
                                                   dropoutSmoothing * time.smoothDelta, time.frameDelta);
    model.SetLocalEulerAngles(angles);
    // The angles are read back, not taken from the step, so a target has to be written in the
    // read-back range: 350 and not -10, since a length of 350 does not round to 10.
    return !SameRounded(glm::length(model.LocalEulerAngles()), glm::length(target), 2);
}

void FirstPersonWeaponSway::FullReset() {
    FirstPersonWeaponSway* view = instance();
    if (!view) return;
    // Stopped first, or a running zoom or turn could write over the poses set below. Stopped
    // routines cannot clear their flags either, so the last line does it, after the tests that
    // read them.
    view->StopAllRoutines();
    if ((s_ironsightZoomed || s_ironsightZooming) && view->m_Parent)
        view->m_Parent->SetLocalPosition(view->m_nativePosition);
    if (s_isChanging) view->GetTransform().SetLocalEulerAngles(view->dropoutRotation);
    if (engine::ClipPlayer* player = view->m_Animation.Get(); player && player->IsPlaying()) player->Stop();
    s_isChanging = s_ironsightZooming = s_ironsightZoomed = false;
}

}  // namespace Tarrow
