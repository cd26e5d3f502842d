// HealthBar: the HUD's health panel and text, and the red pain screen with
// its pointer towards where the last damage came from. The player character
// drives the bar and reports where its damage came from; the HUD's pain
// routine colours the screen and places the pointer.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace Tarrow {

struct HealthBar {
    engine::Ref<engine::UiRect> healthPanel;  // its width shows the health
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Image> painScreen;
    engine::Ref<engine::Image> painPointer;
    float pointerDistance = 175;   // from the screen centre, canvas units
    float painClearDelay = 1.75f;  // seconds at full colour before the fade
    engine::Color painColor = engine::Color::White();
    engine::Vec3 damageTargetPosition{0};  // where the last damage came from
    engine::Vec2 sizeDelta{0};             // the panel's size, set up from it
    float starterX = 0;                    // the panel's full width

    // Takes the panel's full size and hides the pain screen and pointer.
    void SetUp();
    // The panel's width becomes starterX x current / max; the text shows current.
    void UpdateBar(int current, int max);
    void SetDamageTargetPosition(engine::Vec3 position) { damageTargetPosition = position; }
    // Shows or hides the panel and the text.
    void SetActive(bool on) const;

    // Both pain images take `colour`.
    void SetPainColor(engine::Color colour) const;
    // The pain screen takes `colour`; unless the damage came from the zero
    // vector (a fall, which has no source), so does the pointer, placed on
    // its circle towards the source as `player` faces it. Whether it did.
    bool ShowPain(engine::Color colour, const engine::Transform& player) const;

    static void Describe(engine::RecordBuilder<HealthBar>& r);
};

// Where the pain pointer sits (anchored position, on a circle of `distance`
// round the centre) and its roll in degrees (its up axis pointing outwards),
// for damage from `target` on a player at `player` turned by `yaw` degrees.
struct PainPointerPose {
    engine::Vec2 position;
    float roll;
};
PainPointerPose PainPointerTowards(engine::Vec3 player, float yaw, engine::Vec3 target, float distance);

}  // namespace Tarrow
