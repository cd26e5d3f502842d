/*
 * Moves and turns the pivot that holds a weapon's model: a slow idle drift, a lag behind the look
 * direction and a tilt while running. Created finds the pivot and its rest position, on which the
 * later steps depend; without a parent transform the frame methods do nothing. Frame handles
 * ironsighting, then LateFrame places the pivot and adjusts the firearm's dispersion to the
 * player's movement. The static zoom and change flags are shared between views, and WeaponsManager
 * asks for them to tell whether it is busy.
 */
#include "kit/weaponview/first_person_weapon_sway.h"

#include <cmath>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/weapons/firearms.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "kit/weaponview/weapon_view_rig.h"

namespace Tarrow {

namespace {

// The idle drift's damping divisor: at rest, walking, and aiming.
constexpr float kRestDivider = 400;
constexpr float kWalkDivider = 800;
constexpr float kAimDivider = 1600;

}  // namespace

void FirstPersonWeaponSway::Describe(engine::ClassBuilder<FirstPersonWeaponSway>& c) {
    c.Name("Tarrow.FirstPersonWeaponSway");
    c.Field("useSway", &FirstPersonWeaponSway::useSway)
        .Field("swaySmoothing", &FirstPersonWeaponSway::swaySmoothing)
        .Field("borderSize", &FirstPersonWeaponSway::borderSize)
        .Field("fpMoveSpeed", &FirstPersonWeaponSway::fpMoveSpeed)
        .Field("fireClip", &FirstPersonWeaponSway::fireClip)
        .Field("fireAnimSpeed", &FirstPersonWeaponSway::fireAnimSpeed)
        .Field("reloadClip", &FirstPersonWeaponSway::reloadClip)
        .Field("reloadAnimSpeed", &FirstPersonWeaponSway::reloadAnimSpeed)
        .Field("dropoutSmoothing", &FirstPersonWeaponSway::dropoutSmoothing)
        .Field("dropoutRotation", &FirstPersonWeaponSway::dropoutRotation)
        .Field("runOffset", &FirstPersonWeaponSway::runOffset)
        .Field("useIronsighting", &FirstPersonWeaponSway::useIronsighting)
        .Field("ironsightSmoothing", &FirstPersonWeaponSway::ironsightSmoothing)
        .Field("ironsightDispersion", &FirstPersonWeaponSway::ironsightDispersion)
        .Field("addMove", &FirstPersonWeaponSway::addMove)
        .Field("addLook", &FirstPersonWeaponSway::addLook)
        .Field("addRunAndInAir", &FirstPersonWeaponSway::addRunAndInAir)
        .Field("crouched", &FirstPersonWeaponSway::crouched)
        .Field("zoomFOV", &FirstPersonWeaponSway::zoomFOV)
        .Field("ironsightMoveSpeed", &FirstPersonWeaponSway::ironsightMoveSpeed)
        .Field("zoomPos", &FirstPersonWeaponSway::zoomPos)
        .Field("crosshairView", &FirstPersonWeaponSway::crosshairView)
        .Field("pivotPosition", &FirstPersonWeaponSway::pivotPosition)
        .RoutineEntry("IronsightZoomming", &FirstPersonWeaponSway::IronsightZoomming)
        .RoutineEntry("IronsightUnzoomming", &FirstPersonWeaponSway::IronsightUnzoomming);
}
ENGINE_REGISTER_CLASS(FirstPersonWeaponSway);

const bool FirstPersonWeaponSway::s_resetRegistered = engine::ProcessState::OnReset([] {
    moveSpeed = 1;
    s_isChanging = s_ironsightZoomed = s_ironsightZooming = false;
    s_instance.Reset();
});

void FirstPersonWeaponSway::Created() {
    s_isChanging = s_ironsightZooming = s_ironsightZoomed = false;
    m_halfBorderSize = borderSize / 2.75f;
    m_fullBorderSize = borderSize;

    engine::Transform& model = GetTransform();
    m_Transform = model;
    m_Parent = model.Parent();
    m_Animation = GetComponentInChildren<engine::ClipPlayer>(true);
    m_dropinRotation = model.LocalEulerAngles();
    if (m_Animation) {
        if (fireClip) m_Animation->SetSpeed(fireClip->Name(), fireAnimSpeed);
        if (reloadClip) m_Animation->SetSpeed(reloadClip->Name(), reloadAnimSpeed);
    }
    if (!m_Parent) {
        GetRuntime().GetLog().Error("Weapon pivot is not found! Error in: " + GetObject().Name());
        return;
    }
    // Taken before PivotSetUp moves the parent; later calls of PivotSetUp still measure from this
    // first position.
    m_parentPosition = m_Parent->LocalPosition();

    m_Firearm = GetComponentInParent<Firearms>();
    if (const Firearms* firearm = m_Firearm.Get()) {
        // Kept apart because Spread overwrites the firearm's dispersion each frame; scaling the
        // overwritten value would compound.
        m_nativeDispersion = firearm->dispersion;
    } else {
        m_meleeWeapon = true;
        useIronsighting = false;
    }

    PivotSetUp();
    m_noisePosition = m_nativePosition;
    m_Parent->SetLocalPosition(m_nativePosition);
}

void FirstPersonWeaponSway::PivotSetUp() {
    // The model keeps its authored place; the pivot moves to the pivot point,
    // so that every turn of the pivot turns the model about that point.
    m_Transform->SetLocalPosition(m_parentPosition - pivotPosition);
    // The pivot's and the model's offsets add up to m_parentPosition: with a parent first at z 0.5
    // and a pivot point at z 0.2, the model's local z is 0.3.
    m_Parent->SetLocalPosition(pivotPosition);
    m_nativePosition = m_Parent->LocalPosition();
    m_prevPivotPosition = pivotPosition;
}

void FirstPersonWeaponSway::Started() {
    m_cameraTransform = PlayerCamera::m_Transform();
    if (const engine::Camera* main = PlayerCamera::mainCamera()) m_mainCamNativeFOV = main->fieldOfView;
    if (const engine::Camera* second = PlayerCamera::secondCamera())
        m_secondCamNativeFOV = second->fieldOfView;
}

void FirstPersonWeaponSway::Enabled() {
    // The view enabled last sets the shared speed and instance, so its values replace those of the
    // view before it.
    moveSpeed = useSway ? fpMoveSpeed : 1.0f;
    s_instance = this;
}

void FirstPersonWeaponSway::Frame() {
    if (!m_Parent) return;
    if (useIronsighting && !m_meleeWeapon && !isPlaying() && !s_isChanging) Ironsighting();
    if (pivotPosition != m_prevPivotPosition) PivotSetUp();
}

void FirstPersonWeaponSway::LateFrame() {
    if (!m_Parent) return;
    Sway();
    Spread();
}

void FirstPersonWeaponSway::Sway() {
    if (useSway) {
        IdleMotion();
    } else {
        m_idleX = m_idleY = 0;
    }
    // While a zoom routine runs it owns the pivot's position.
    if (!s_ironsightZooming) {
        // IdleMotion has set m_noisePosition back to the rest or zoom position this frame, so the
        // offsets do not add up over time.
        m_noisePosition.x += m_idleX;
        m_noisePosition.y += m_idleY;
        m_Parent->SetLocalPosition(m_noisePosition);
    }
    if (useSway) SwayRotation();
}

void FirstPersonWeaponSway::IdleMotion() {
    const engine::Time& time = GetRuntime().GetTime();
    const double t = time.gameTime;
    m_idleX = static_cast<float>(std::sin(1.25 * t)) + 50 * CameraHeadBob::xPos;
    m_idleY = static_cast<float>(std::sin(1.5 * t)) + 50 * CameraHeadBob::yPos;

    // The drift calms down towards its divisor: most while aiming, some
    // while walking, least at rest.
    const float step = time.smoothDelta * 1000;
    // The step amounts to 1000 per second, so going from 400 to 1600 takes about 1.2 seconds. Here
    // the divisor only rises, and it may end up to one step above its goal.
    if (s_ironsightZoomed) {
        if (m_divider < kAimDivider) m_divider += step;
    } else if (FirstPersonController::isMoving) {
        if (m_divider < kWalkDivider) m_divider += step;
        // Tested after the line above in the same frame: 795 with a step of 16 rises to 811 and
        // falls back to 795, so the value hovers near 800.
        if (m_divider > kWalkDivider) m_divider -= step;
    } else if (m_divider > kRestDivider) {
        m_divider -= step;
    }
    // A larger divisor means less movement: a sine peak of 1 gives 0.0025 at 400 but 0.000625 at
    // 1600.
    m_idleX /= m_divider;
    m_idleY /= m_divider;

    if (!s_ironsightZooming) m_noisePosition = s_ironsightZoomed ? zoomPos : m_nativePosition;
}

void FirstPersonWeaponSway::SwayRotation() {
    const engine::Time& time = GetRuntime().GetTime();
    const engine::Transform* player = view_rig::PlayerTransform();
    const engine::Transform* camera = m_cameraTransform.Get();
    const engine::Vec3 angles = (player ? player->LocalEulerAngles() : engine::Vec3(0)) +
                                (camera ? camera->LocalEulerAngles() : engine::Vec3(0));

    // Minus the look change of this frame and the last: the weapon lags
    // behind the view and swings back once the view stops.
    const float fixed = time.fixedDelta;
    // The division by fixed cancels out again in target. A look change of 2 degrees now and 1
    // degree last frame gives a target of -3 degrees.
    const engine::Vec3 velocity = (angles - m_prevRotation) / fixed;
    const engine::Vec3 target = -(velocity + m_prevVelocity) * fixed;
    m_prevRotation = angles;
    m_prevVelocity = velocity;

    // A smoothed delta of 0 would leave the damping without a time step, so the plain frame time
    // stands in.
    const float dt = time.smoothDelta != 0 ? time.smoothDelta : time.frameDelta;
    // Proportional to the frame time, so swaySmoothing counts in frames: 5 at 0.016 seconds gives
    // 0.08 seconds.
    const float smoothTime = swaySmoothing * time.smoothDelta;
    const engine::Vec3 current = m_Parent->LocalEulerAngles();
    float x = engine::math::DampAngle(current.x, target.x, m_vel01, smoothTime, dt);
    float y = engine::math::DampAngle(current.y, target.y, m_vel02, smoothTime, dt);
    float z = engine::math::DampAngle(current.z, target.z, m_vel03, smoothTime, dt);

    if (FirstPersonController::isRunning) {
        IronsightUnzoom();
        x = x - runOffset.x - 10 * CameraHeadBob::yPos;
        y = y - runOffset.y + 15 * CameraHeadBob::xPos;
        z = z + runOffset.z;
    }
    // A second smoothing on top of the damping: at 0.016 seconds a frame, the pivot goes 0.4 of
    // the remaining way.
    m_Parent->SetLocalRotation(
        engine::math::Slerp(m_Parent->LocalRotation(), engine::math::Euler(x, y, z), time.smoothDelta * 25));
    // The border is not enforced during a run, where runOffset turns the weapon away. The camera
    // test also serves KeepInsideBorder, which uses m_cameraTransform unchecked.
    if (camera && !FirstPersonController::isRunning) KeepInsideBorder();
}

void FirstPersonWeaponSway::KeepInsideBorder() {
    const engine::Vec3 view = m_cameraTransform->Forward();
    if (engine::math::Angle(m_Parent->Forward(), view) <= borderSize) return;
    // Back towards the edge on the side the view turns away from.
    const float side = TarrowInputManager::lookHorizontal() >= 0 ? 1.0f : -1.0f;
    // The goal lies to the side even when the pivot is too far up or down. With borderSize 10 and
    // a positive or zero horizontal look, it is the view turned by -10 degrees about the up axis.
    const engine::Vec3 edge = engine::math::AngleAxis(-side * borderSize, engine::kUp) * view;
    // At 0.016 seconds a frame closes 0.32 of the gap, so the pivot eases back instead of jumping.
    const float factor = GetRuntime().GetTime().smoothDelta * 20;
    m_Parent->SetRotation(
        engine::math::Slerp(m_Parent->Rotation(), engine::math::LookRotation(edge), factor));
}

void FirstPersonWeaponSway::Spread() {
    Firearms* firearm = m_Firearm.Get();
    if (!firearm || !useIronsighting) return;
    float goal = FirstPersonController::isMoving ? 1 + addMove : 1.0f;
    if (TarrowInputManager::lookHorizontal() != 0 || TarrowInputManager::lookVertical() != 0) goal += addLook;
    if (FirstPersonController::isRunning || !FirstPersonController::isGrounded) goal += addRunAndInAir;
    // Comes last so that crouching scales the whole sum: with addMove 0.5, addLook 0.2 and
    // crouched 0.5, a crouched player who walks and looks round gets (1 + 0.5 + 0.2) * 0.5 = 0.85.
    if (FirstPersonController::isCrouched) goal *= crouched;

    const engine::Time& time = GetRuntime().GetTime();
    m_multiplier = engine::math::Damp(m_multiplier, goal, m_magVel, time.smoothDelta * 5, time.frameDelta);
    const float zoomFactor = s_ironsightZoomed ? ironsightDispersion : 1.0f;
    // Starts from the native value: 40 with an ironsightDispersion of 0.5 while zoomed and a
    // multiplier of 0.85 gives 17.
    firearm->dispersion = m_nativeDispersion * zoomFactor * m_multiplier;
    view_rig::CrosshairUpdatePosition(firearm->dispersion);
}

}  // namespace Tarrow
