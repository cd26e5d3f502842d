// HudElements: the kit player's HUD, made by the input manager from its
// template. The weapons draw on its crosshair (which parts show, how far the
// cross spreads) and its weapon panel (ammunition, fire mode); the player
// character drives its health bar and pain screen. All of it is reached
// through the process-wide Instance(); with no HUD in the scene nothing is
// drawn.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "kit/weapons/weapon_enums.h"
#include "kit/weaponview/rig_enums.h"

namespace Tarrow {

class HudElements : public engine::Component {
public:
    struct Crosshair {
        engine::Ref<engine::UiRect> pointRT;  // the centre point
        engine::Ref<engine::UiRect> upRT;     // the four lines of the cross
        engine::Ref<engine::UiRect> downRT;
        engine::Ref<engine::UiRect> leftRT;
        engine::Ref<engine::UiRect> rightRT;

        // The point shows for OnlyPoint and All, the lines for OnlyCross
        // and All; anything else hides all five.
        void SetActive(ECrosshairView view) const;
        // While the HUD is shown: the lines sit value x 0.5 from the centre.
        void UpdatePosition(float value) const;

        static void Describe(engine::RecordBuilder<Crosshair>& r);
    };

    struct WeaponInformer {
        engine::Ref<engine::Text> allAmmoText;
        engine::Ref<engine::Text> currentAmmoText;
        engine::Ref<engine::Image> ammoIcon;
        engine::Ref<engine::Image> shootingModeIcon;
        engine::Ref<engine::Sprite> SMAutomatic;
        engine::Ref<engine::Sprite> SMSingle;
        engine::Ref<engine::Sprite> SMDouble;
        engine::Ref<engine::Sprite> SMTriple;

        void UpdateCurrentAmmoInfo(int count) const;
        void UpdateAllAmmoInfo(int count) const;
        void UpdateAmmoIcon(engine::Ref<engine::Sprite> sprite) const;
        // The sprite of that mode; SMAutomatic for any mode without one.
        void UpdateShootingModeIcon(EFiringMode mode) const;
        // Shows or hides the panel (the ammunition icon's object).
        void SetActive(bool on) const;

        static void Describe(engine::RecordBuilder<WeaponInformer>& r);
    };

    // The health bar and pain screen as the player character drives them.
    // The bar is complete; the pain screen only shows and fades its colour
    // (the pointer towards the damage comes with the rest of the HUD).
    struct HealthBar {
        engine::Ref<engine::UiRect> healthPanel;  // its width shows the health
        engine::Ref<engine::Text> healthText;
        engine::Ref<engine::Image> painScreen;
        engine::Ref<engine::Image> painPointer;
        float pointerDistance = 175;
        float painClearDelay = 1.75f;  // seconds at full colour before the fade
        engine::Color painColor = engine::Color::White();
        engine::Vec3 damageTargetPosition{0};  // where the last damage came from
        engine::Vec2 sizeDelta{0};             // the panel's size, set up from it
        float starterX = 0;                    // the panel's full width

        // The panel's width becomes starterX x current / max; the text shows current.
        void UpdateBar(int current, int max);
        void SetDamageTargetPosition(engine::Vec3 position) { damageTargetPosition = position; }
        // Shows or hides the panel and the text.
        void SetActive(bool on) const;

        static void Describe(engine::RecordBuilder<HealthBar>& r);
    };

    HealthBar healthBar;
    Crosshair crosshair;
    WeaponInformer weaponInformer;

    // The HUD of the running scene, or null.
    static HudElements* Instance() { return s_instance.Get(); }
    // Whether the HUD is shown.
    static bool isActive() { return s_isActive; }
    static void SetActive(bool value);
    // A hit on the living player: the pain screen shows and fades.
    static void ShowPainScreen();
    // The player's death: the pain screen stays, crosshair, weapon panel
    // and health bar go.
    static void PlayerDie();

    void Created() override;
    void Destroyed() override;

    static void Describe(engine::ClassBuilder<HudElements>& c);

private:
    engine::Routine ClearPainScreen();

    static inline engine::Ref<HudElements> s_instance;
    static inline bool s_isActive = false;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
