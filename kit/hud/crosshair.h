// Crosshair: the HUD's aiming mark, a centre point and four lines. The
// weapons choose which parts show and how far the lines spread; the player
// camera colours it by what is in the aim (a living target turns it to the
// damager colour) and turns its point into a prompt sprite for pick-ups; the
// hit marker beside it flashes when the player's shots do damage.
#pragma once

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_rect.h"
#include "kit/settings/settings_enums.h"

namespace Tarrow {

struct Crosshair {
    engine::Ref<engine::UiRect> pointRT;  // the centre point
    engine::Ref<engine::UiRect> upRT;     // the four lines of the cross
    engine::Ref<engine::UiRect> downRT;
    engine::Ref<engine::UiRect> leftRT;
    engine::Ref<engine::UiRect> rightRT;
    engine::Color normalColor = engine::Color::White();
    engine::Color damagerColor{1, 0.92f, 0.016f, 1};  // yellow
    engine::Color onDamageColor = engine::Color::Red();
    engine::Ref<engine::Sprite> pointIcon;
    engine::Ref<engine::Sprite> cancelIcon;
    engine::Ref<engine::Sprite> handIcon;
    engine::Ref<engine::Sprite> swapIcon;
    engine::Ref<engine::Sprite> ammoIcon;
    engine::Ref<engine::Sprite> healthIcon;
    engine::Ref<engine::Image> damageIndicator;  // the hit marker

    // The images on the five rectangles, found by SetUp.
    engine::Ref<engine::Image> pointImg;
    engine::Ref<engine::Image> upImg;
    engine::Ref<engine::Image> downImg;
    engine::Ref<engine::Image> leftImg;
    engine::Ref<engine::Image> rightImg;

    // The colour type the crosshair shows now.
    static ECrosshairColor currentColorType() { return s_currentColorType; }

    // Finds the five images, gives the point its sprite, hides the hit
    // marker and shows the normal colour.
    void SetUp();
    // The point shows for OnlyPoint and All, the lines for OnlyCross
    // and All; anything else hides all five.
    void SetActive(ECrosshairView view) const;
    // While the HUD is shown: the lines sit value x 0.5 from the centre.
    void UpdatePosition(float value) const;
    // The damager colour for Damager, the normal one for anything else.
    void SetColor(ECrosshairColor type) const;
    // None and Point give the plain point (hidden or 2 units wide) and let
    // the weapons restore their view of the crosshair; the pick-up prompts
    // show their sprite alone, 64 units wide.
    void SetPointSprite(ECrosshairMode mode) const;

    static void Describe(engine::RecordBuilder<Crosshair>& r);

private:
    static inline ECrosshairColor s_currentColorType = ECrosshairColor::Normal;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
