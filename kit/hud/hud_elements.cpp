/*
 * Runs the HUD of the current scene: it sways one part against the head bob, flashes pain and hit
 * displays that fade out, and strips the display down when the player dies. Created publishes the
 * instance and its camera's object in process-wide statics, then fills the SettingsLinks entries
 * through which the settings reach the HUD. ShowPainScreen and PlayerDie look that instance up and
 * do nothing without one. Each flash is a routine that is stopped before it is started again, so
 * two runs do not write the same image.
 */
#include "kit/hud/hud_elements.h"

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "kit/health/player_character.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"

namespace Tarrow {

namespace {

// How fast the sway follows the head bob (per second of smoothed frame
// time), and how far it moves and tilts per unit of the bob's offsets.
constexpr float kSwayRate = 15;
constexpr float kSidePerBob = 100;
constexpr float kRisePerBob = 125;
constexpr float kPitchPerTilt = 1.25f;
constexpr float kYawPerTilt = 3;

// The first camera below `root` (not on it: hiding that object must not
// hide the HUD itself).
engine::SceneObject* CameraBelow(const engine::SceneObject& root) {
    const engine::Transform& t = root.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (engine::Camera* camera = t.Child(i).GetObject().GetComponentInChildren<engine::Camera>(true))
            return &camera->GetObject();
    return nullptr;
}

}  // namespace

// The constant exists for its initialiser, which registers the callback at start-up. The statics
// belong to the process and not to a scene, so a reset has to clear them explicitly.
const bool HudElements::s_resetRegistered = engine::ProcessState::OnReset([] {
    s_instance.Reset();
    s_cameraObj.Reset();
    s_isActive = false;
});

// The two routine names are the strings that StartRoutine and StopRoutine are given below, so they
// have to change together.
void HudElements::Describe(engine::ClassBuilder<HudElements>& c) {
    c.Field("healthBar", &HudElements::healthBar)
        .Field("crosshair", &HudElements::crosshair)
        .Field("weaponInformer", &HudElements::weaponInformer)
        .Field("rotationElements", &HudElements::rotationElements)
        .RoutineEntry("ClearPainScreen", &HudElements::ClearPainScreen)
        .RoutineEntry("ClearDamageIndicator", &HudElements::ClearDamageIndicator);
}
ENGINE_REGISTER_CLASS(HudElements);

void HudElements::Created() {
    s_instance = this;
    // Has to come before the SetActive call below, which shows or hides the HUD through this
    // object.
    s_cameraObj = CameraBelow(GetObject());
    healthBar.SetUp();
    crosshair.SetUp();
    if (const engine::Transform* sway = rotationElements.Get()) {
        m_swayRect = sway->GetComponent<engine::UiRect>();
        const engine::UiRect* rect = m_swayRect.Get();
        // The rest position is read in the space that Frame writes: the anchored position if the
        // part has a rectangle, the local position otherwise.
        nativePosition = rect ? engine::Vec3(rect->anchoredPosition, 0) : sway->LocalPosition();
        nativeRotation = sway->LocalEulerAngles();
    }
    LinkSettings();
    SetActive(GameSettings::ShowHud());
}

void HudElements::LinkSettings() {
    SettingsLinks::setHudActive = &HudElements::SetActive;
    // The lambdas capture nothing and look the HUD up at each call, so the links are not tied to
    // one particular HUD.
    SettingsLinks::setCrosshairView = [](ECrosshairView view) {
        if (const HudElements* hud = Instance()) hud->crosshair.SetActive(view);
    };
    SettingsLinks::setCrosshairColor = [](ECrosshairColor color) {
        if (const HudElements* hud = Instance()) hud->crosshair.SetColor(color);
    };
}

void HudElements::Destroyed() {
    // A HUD that is no longer the instance leaves the links alone, because its successor's Created
    // has filled them again.
    if (s_instance.Get() != this) return;
    SettingsLinks::setHudActive = nullptr;
    SettingsLinks::setCrosshairView = nullptr;
    SettingsLinks::setCrosshairColor = nullptr;
}

void HudElements::Frame() {
    engine::Transform* sway = rotationElements.Get();
    if (!sway) return;
    // The share of the remaining way covered in this frame: at 1/60 s it is 15/60, a quarter, so
    // the part eases towards its goal.
    const float t = GetRuntime().GetTime().smoothDelta * kSwayRate;
    // The goal is built from the rest pose and not from the current one, so offsets do not add up
    // over the frames. An xTilt of 2 pitches by -2.5 degrees, a yTilt of 2 yaws by 6.
    const engine::Quat turn =
        engine::math::Euler(nativeRotation.x - kPitchPerTilt * CameraHeadBob::xTilt,
                            nativeRotation.y + kYawPerTilt * CameraHeadBob::yTilt, nativeRotation.z);
    sway->SetLocalRotation(engine::math::Slerp(sway->LocalRotation(), turn, t));
    // The goal moves against the bob: an xPos of 0.1 shifts it by -10, a yPos of 0.1 by -12.5.
    const engine::Vec3 place(nativePosition.x - kSidePerBob * CameraHeadBob::xPos,
                             nativePosition.y - kRisePerBob * CameraHeadBob::yPos, nativePosition.z);
    if (engine::UiRect* rect = m_swayRect.Get())
        rect->anchoredPosition = engine::math::Lerp(rect->anchoredPosition, engine::Vec2(place), t);
    else
        sway->SetLocalPosition(engine::math::Lerp(sway->LocalPosition(), place, t));
}

void HudElements::SetActive(bool value) {
    // Recorded even when there is no camera object to switch.
    s_isActive = value;
    if (engine::SceneObject* camera = s_cameraObj.Get()) camera->SetActive(value);
}

void HudElements::ShowPainScreen() {
    HudElements* hud = Instance();
    if (!hud || !PlayerCharacter::InstanceAlive()) return;
    hud->StopRoutine("ClearPainScreen");
    // Resets the pointer too: if the new damage has no source, ShowPain leaves the pointer alone,
    // and the one from the last hit would stay visible.
    hud->healthBar.SetPainColor(engine::Color::Clear());
    hud->StartRoutine("ClearPainScreen");
}

// The pain screen (and the pointer towards the damage) at full colour,
// held, then faded out.
engine::Routine HudElements::ClearPainScreen() {
    // A copy, so the fade leaves painColor unchanged and the next hit starts at full alpha again.
    engine::Color tmp = healthBar.painColor;
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const bool pointed = player && healthBar.ShowPain(tmp, player->GetTransform());
    const engine::Time& time = GetRuntime().GetTime();
    for (float elapsed = 0; elapsed < healthBar.painClearDelay;) {
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }
    // Alpha falls by 1 per second, so a painColor alpha of 0.5 fades in half a second. The images
    // are fetched anew at each step because they may go away while the routine waits.
    while (tmp.a > 0) {
        tmp.a -= time.frameDelta;
        if (engine::Image* screen = healthBar.painScreen.Get()) screen->color = tmp;
        // Damage without a source (a fall) had no pointer to fade.
        if (engine::Image* pointer = healthBar.painPointer.Get(); pointer && pointed) pointer->color = tmp;
        co_await engine::NextFrame{};
    }
}

void HudElements::ShowDamegeIndicator() {
    if (!PlayerCharacter::InstanceAlive()) return;
    StopRoutine("ClearDamageIndicator");
    if (engine::Image* marker = crosshair.damageIndicator.Get()) marker->color.a = 0;
    StartRoutine("ClearDamageIndicator");
}

engine::Routine HudElements::ClearDamageIndicator() {
    engine::Color tmp = crosshair.onDamageColor;
    if (engine::Image* marker = crosshair.damageIndicator.Get()) marker->color = tmp;
    const engine::Time& time = GetRuntime().GetTime();
    // There is no hold here: the first step down is taken in the same pass that lights the marker.
    while (tmp.a > 0) {
        tmp.a -= time.frameDelta;
        if (engine::Image* marker = crosshair.damageIndicator.Get()) marker->color = tmp;
        co_await engine::NextFrame{};
    }
}

void HudElements::PlayerDie() {
    HudElements* hud = Instance();
    if (!hud) return;
    // The fades stop first, since a running ClearPainScreen would go on lowering the alpha of the
    // screen painted below.
    hud->StopRoutine("ClearPainScreen");
    hud->StopRoutine("ClearDamageIndicator");
    if (engine::Image* screen = hud->healthBar.painScreen.Get()) screen->color = hud->healthBar.painColor;
    hud->crosshair.SetActive(ECrosshairView::None);
    hud->crosshair.SetColor(ECrosshairColor::Normal);
    hud->weaponInformer.SetActive(false);
    hud->healthBar.SetActive(false);
}

}  // namespace Tarrow
