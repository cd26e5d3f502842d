// FirstPersonWeaponSway: the first-person view of a player weapon. It sits on
// the weapon's model, below a pivot object (its parent), and moves only the
// pivot: late in each frame an idle drift paced by the head bob, a sway
// that lags behind the look, the run pose, a pull back inside a border
// angle of the view, and the firearm's spread from the player's movement.
// It also runs the ironsight zoom (two routines started and stopped by
// name, so that starting one always ends the other), the fire and reload
// clips, and the bring-in and put-away turns of a weapon change. Its flags
// are process-wide because the weapons manager, the firearm and the player
// controller read them without a link; only the active view writes them.
#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "kit/settings/settings_enums.h"

namespace Tarrow {

class Firearms;

class FirstPersonWeaponSway : public engine::Component {
public:
    // --- Scene settings.
    bool useSway = true;         // idle motion, sway, run pose and border
    float swaySmoothing = 2.2f;  // sway smooth time, in smoothed frame steps
    float borderSize = 25;       // degrees; halved-ish (/ 2.75) while zoomed
    float fpMoveSpeed = 1;       // the player's speed factor with this weapon
    engine::Ref<engine::AnimationClip> fireClip;
    float fireAnimSpeed = 1;
    engine::Ref<engine::AnimationClip> reloadClip;
    float reloadAnimSpeed = 1;
    float dropoutSmoothing = 4.5f;    // weapon change turn, in smoothed frame steps
    engine::Vec3 dropoutRotation{0};  // put-away pose, local Euler angles
    engine::Vec3 runOffset{0};        // degrees
    bool useIronsighting = true;      // ironsight zoom and spread control
    float ironsightSmoothing = 3.5f;
    float ironsightDispersion = 0.5f;  // spread factor while zoomed
    float addMove = 0.85f;
    float addLook = 0.4f;
    float addRunAndInAir = 1.15f;
    float crouched = 0.55f;  // spread factor while crouched
    float zoomFOV = 20;      // degrees taken off both cameras while zoomed
    float ironsightMoveSpeed = 1;
    engine::Vec3 zoomPos{0};  // pivot local position while zoomed
    ECrosshairView crosshairView = ECrosshairView::All;
    engine::Vec3 pivotPosition{0};  // in the pivot parent's local space

    // --- Process-wide state.
    static inline float moveSpeed = 1;  // read by the player controller
    static bool isChanging() { return s_isChanging; }
    static bool ironsightZoomed() { return s_ironsightZoomed; }
    static bool ironsightZooming() { return s_ironsightZooming; }
    // The most recently enabled view, or null.
    static FirstPersonWeaponSway* instance() { return s_instance.Get(); }
    // The active view's clip player is playing a clip.
    static bool isPlaying();

    // Leaves a finished zoom; a zoom in progress is never cut short.
    static void IronsightUnzoom();
    // Ends every routine of the active view and puts it back to rest: not
    // zoomed, not changing, no clip. The fields of view and moveSpeed stay.
    static void FullReset();

    void PlayFireAnimation();
    void PlayReloadAnimation();
    // Start the weapon change turns; isChanging holds until the pose is reached.
    void DropinAnimation();
    void DropoutAnimation();

    // The two zoom routines, started and stopped by these names.
    engine::Routine IronsightZoomming();
    engine::Routine IronsightUnzoomming();

    void Created() override;
    void Started() override;
    void Enabled() override;
    void Frame() override;
    void LateFrame() override;
    static void Describe(engine::ClassBuilder<FirstPersonWeaponSway>& c);

    // Read-outs of the current motion, for the HUD and tests.
    float Multiplier() const { return m_multiplier; }
    float Divider() const { return m_divider; }
    engine::Vec3 NativePosition() const { return m_nativePosition; }
    bool IsMelee() const { return m_meleeWeapon; }
    float MainCamNativeFOV() const { return m_mainCamNativeFOV; }
    float SecondCamNativeFOV() const { return m_secondCamNativeFOV; }

private:
    static constexpr int kIronsightingDigits = 4;  // arrival test of the zoom routines

    void PivotSetUp();
    void Sway();
    void IdleMotion();
    void SwayRotation();
    void KeepInsideBorder();
    void Spread();
    void Ironsighting();
    void StartZoom();
    void StartUnzoom();
    // One smoothing step of a zoom routine towards a pivot position and two
    // fields of view; answers whether the pivot has arrived.
    bool ZoomStep(engine::Vec3 target, float mainFov, float secondFov);
    void SetFieldsOfView(float mainFov, float secondFov);
    // The zoom routine both ways: in to zoomPos with the fields of view cut
    // by zoomFOV, or out to the native pose.
    engine::Routine ZoomTo(bool in);
    engine::Routine DropRoutine(engine::Vec3 from, engine::Vec3 to);
    bool DropAnimationPlay(engine::Vec3 target);

    static inline bool s_isChanging = false;
    static inline bool s_ironsightZoomed = false;
    static inline bool s_ironsightZooming = false;
    static inline engine::Ref<FirstPersonWeaponSway> s_instance;
    static const bool s_resetRegistered;

    engine::Ref<engine::Transform> m_Parent;     // the pivot
    engine::Ref<engine::Transform> m_Transform;  // the model
    engine::Ref<engine::Transform> m_cameraTransform;
    engine::Vec3 m_nativePosition{0};
    engine::Vec3 m_noisePosition{0};
    engine::Vec3 m_prevRotation{0};
    engine::Vec3 m_prevVelocity{0};
    float m_halfBorderSize = 0;
    float m_fullBorderSize = 0;
    float m_divider = 400;
    float m_vel01 = 0, m_vel02 = 0, m_vel03 = 0;
    float m_magVel = 0;
    float m_idleX = 0, m_idleY = 0;
    float m_multiplier = 1;
    engine::Ref<engine::ClipPlayer> m_Animation;
    engine::Vec3 m_dropinRotation{0};
    engine::Vec3 m_velRotation{0};
    bool m_meleeWeapon = false;
    float m_mainCamNativeFOV = 0;
    float m_secondCamNativeFOV = 0;
    engine::Vec3 m_zoomVel{0};
    float m_camFovVel = 0;
    engine::Ref<Firearms> m_Firearm;
    float m_nativeDispersion = 0;
    engine::Vec3 m_parentPosition{0};
    engine::Vec3 m_prevPivotPosition{0};
};

}  // namespace Tarrow
