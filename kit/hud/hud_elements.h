// HudElements: the kit player's HUD, made by the input manager from its
// template. It holds the health bar with the pain screen, the crosshair
// with the hit marker, and the weapon panel; each frame its swaying part
// follows the head bob. The player character drives the bar, the pain
// screen and the death displays; the damage path shows the hit marker (the
// HUD is its IDamageIndicator); the settings show or hide it and reset the
// crosshair's colour. All of it is reached through the process-wide
// Instance(); with no HUD in the scene nothing is drawn.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"
#include "kit/health/damage/damage_indicator.h"
#include "kit/hud/crosshair.h"
#include "kit/hud/health_bar.h"
#include "kit/hud/weapon_informer.h"

namespace Tarrow {

class HudElements : public engine::Component, public IDamageIndicator {
public:
    using Crosshair = ::Tarrow::Crosshair;
    using HealthBar = ::Tarrow::HealthBar;
    using WeaponInformer = ::Tarrow::WeaponInformer;

    HealthBar healthBar;
    Crosshair crosshair;
    WeaponInformer weaponInformer;
    engine::Ref<engine::Transform> rotationElements;  // the part that sways

    // The HUD of the running scene, or null.
    static HudElements* Instance() { return s_instance.Get(); }
    // The object of the first camera below the HUD, or null.
    static engine::SceneObject* cameraObj() { return s_cameraObj.Get(); }
    // Whether the HUD is shown.
    static bool isActive() { return s_isActive; }
    // Shows or hides the HUD (its camera's object, when it has one).
    static void SetActive(bool value);
    // A hit on the living player: the pain screen shows, points towards the
    // damage, holds and fades; a new hit starts it again.
    static void ShowPainScreen();
    // The player's shot did damage: while the player lives, the hit marker
    // flashes and fades (started again by each hit).
    void ShowDamegeIndicator() override;
    // The player's death: the pain screen stays, crosshair, weapon panel
    // and health bar go, and neither fade resumes.
    static void PlayerDie();

    // The set-up, run as the input manager copies the HUD from its template.
    void Created() override;
    void Destroyed() override;
    // The sway.
    void Frame() override;

    static void Describe(engine::ClassBuilder<HudElements>& c);

private:
    engine::Routine ClearPainScreen();
    engine::Routine ClearDamageIndicator();
    void LinkSettings();

    engine::Vec3 nativePosition{0};
    engine::Vec3 nativeRotation{0};
    // The swaying part's rectangle: when it has one, the sway moves it in
    // canvas units, so it looks the same on any screen.
    engine::Ref<engine::UiRect> m_swayRect;

    static inline engine::Ref<HudElements> s_instance;
    static inline engine::Ref<engine::SceneObject> s_cameraObj;
    static inline bool s_isActive = false;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
