/*
 * Draws the player's health as a panel whose width shrinks with it, and shows pain as a coloured
 * screen with a pointer that circles the centre towards the source of the damage. SetUp has to run
 * before UpdateBar, because it records the full width from which later widths are scaled. ShowPain
 * hands the stored damage position to PainPointerTowards, which turns it into a place and a roll.
 * Widgets that are not set are skipped.
 */
#include "kit/hud/health_bar.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"

namespace Tarrow {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

void ShowObject(const engine::Component* c, bool on) {
    if (c) c->GetObject().SetActive(on);
}

}  // namespace

void HealthBar::Describe(engine::RecordBuilder<HealthBar>& r) {
    r.Name("HealthBar");
    r.Field("healthPanel", &HealthBar::healthPanel)
        .Field("healthText", &HealthBar::healthText)
        .Field("painScreen", &HealthBar::painScreen)
        .Field("painPointer", &HealthBar::painPointer)
        .Field("pointerDistance", &HealthBar::pointerDistance)
        .Field("painClearDelay", &HealthBar::painClearDelay)
        .Field("painColor", &HealthBar::painColor);
}

PainPointerPose PainPointerTowards(engine::Vec3 player, float yaw, engine::Vec3 target, float distance) {
    // The bearing of the source seen from the player, turned into the
    // screen's frame: straight ahead is the top of the circle.
    const float bearing = std::atan2(player.x - target.x, player.z - target.z) * kDegrees;
    // With the player at the origin, yaw 0 and a target at (0, 0, 10), the bearing is 180 and
    // theta -90 degrees, so the position is (0, distance) with roll 0. A target at (10, 0, 0)
    // gives (distance, 0) and roll -90.
    const float theta = (bearing - 270 - yaw) / kDegrees;
    const engine::Vec2 position(distance * std::cos(theta), -distance * std::sin(theta));
    return {position, std::atan2(position.y, position.x) * kDegrees - 90};
}

void HealthBar::SetUp() {
    if (const engine::UiRect* panel = healthPanel.Get()) {
        sizeDelta = panel->sizeOffset;
        starterX = panel->sizeOffset.x;
    }
    if (engine::Image* screen = painScreen.Get()) screen->color.a = 0;
    if (engine::Image* pointer = painPointer.Get()) pointer->color.a = 0;
}

void HealthBar::UpdateBar(int current, int max) {
    // A bar without a positive maximum has no width to show.
    if (max <= 0) return;
    // With starterX 200, a health of 50 out of 100 gives 100. The float factor comes first, so no
    // integer division cuts the ratio to 0.
    sizeDelta.x = starterX * static_cast<float>(current) / static_cast<float>(max);
    if (engine::Text* text = healthText.Get()) text->text = std::to_string(current);
    if (engine::UiRect* panel = healthPanel.Get()) panel->sizeOffset = sizeDelta;
}

void HealthBar::SetActive(bool on) const {
    ShowObject(healthPanel.Get(), on);
    ShowObject(healthText.Get(), on);
}

void HealthBar::SetPainColor(engine::Color colour) const {
    if (engine::Image* screen = painScreen.Get()) screen->color = colour;
    if (engine::Image* pointer = painPointer.Get()) pointer->color = colour;
}

bool HealthBar::ShowPain(engine::Color colour, const engine::Transform& player) const {
    if (engine::Image* screen = painScreen.Get()) screen->color = colour;
    // Tested after the screen is coloured, so damage without a source still shows on the screen.
    if (damageTargetPosition == engine::Vec3(0)) return false;
    engine::Image* pointer = painPointer.Get();
    if (!pointer) return false;
    pointer->color = colour;
    const PainPointerPose pose =
        PainPointerTowards(player.Position(), player.EulerAngles().y, damageTargetPosition, pointerDistance);
    if (engine::UiRect* rect = pointer->Rectangle()) rect->anchoredPosition = pose.position;
    pointer->GetTransform().SetLocalRotation(engine::math::Euler(0, 0, pose.roll));
    return true;
}

}  // namespace Tarrow
