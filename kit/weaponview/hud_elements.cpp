/*
 * Drives the crosshair, ammunition panel, health bar and pain flash by writing to interface
 * objects held as scene references; unset ones are skipped. Created makes the newest HUD the
 * process-wide instance, measures the health panel and hands two callbacks to SettingsLinks, which
 * Destroyed takes back. ShowPainScreen and PlayerDie look that instance up and do nothing without
 * one. The flash is a routine started and stopped by name, so both calls stop it before they touch
 * the colour it writes.
 */
#include "kit/weaponview/hud_elements.h"

#include <string>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "kit/health/player_character.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"

namespace Tarrow {

namespace {

void ShowObject(const engine::Component* c, bool on) {
    if (c) c->GetObject().SetActive(on);
}

void SetAlpha(engine::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

}  // namespace

// The initialiser of this constant registers the callback during static initialisation. A process
// reset then drops the link and lowers the flag, back to the values the header gives them.
const bool HudElements::s_resetRegistered = engine::ProcessState::OnReset([] {
    s_instance.Reset();
    s_isActive = false;
});

void HudElements::Crosshair::Describe(engine::RecordBuilder<Crosshair>& r) {
    r.Name("Crosshair");
    r.Field("pointRT", &Crosshair::pointRT)
        .Field("upRT", &Crosshair::upRT)
        .Field("downRT", &Crosshair::downRT)
        .Field("leftRT", &Crosshair::leftRT)
        .Field("rightRT", &Crosshair::rightRT);
}

void HudElements::WeaponInformer::Describe(engine::RecordBuilder<WeaponInformer>& r) {
    r.Name("WeaponInformer");
    r.Field("allAmmoText", &WeaponInformer::allAmmoText)
        .Field("currentAmmoText", &WeaponInformer::currentAmmoText)
        .Field("ammoIcon", &WeaponInformer::ammoIcon)
        .Field("shootingModeIcon", &WeaponInformer::shootingModeIcon)
        .Field("SMAutomatic", &WeaponInformer::SMAutomatic)
        .Field("SMSingle", &WeaponInformer::SMSingle)
        .Field("SMDouble", &WeaponInformer::SMDouble)
        .Field("SMTriple", &WeaponInformer::SMTriple);
}

// sizeDelta and starterX are not described here, because Created reads them from the panel.
void HudElements::HealthBar::Describe(engine::RecordBuilder<HealthBar>& r) {
    r.Name("HealthBar");
    r.Field("healthPanel", &HealthBar::healthPanel)
        .Field("healthText", &HealthBar::healthText)
        .Field("painScreen", &HealthBar::painScreen)
        .Field("painPointer", &HealthBar::painPointer)
        .Field("pointerDistance", &HealthBar::pointerDistance)
        .Field("painClearDelay", &HealthBar::painClearDelay)
        .Field("painColor", &HealthBar::painColor);
}

// ShowPainScreen and PlayerDie pass the string "ClearPainScreen" to start and stop the routine, so
// a rename has to change it here and in both of them.
void HudElements::Describe(engine::ClassBuilder<HudElements>& c) {
    c.Field("healthBar", &HudElements::healthBar)
        .Field("crosshair", &HudElements::crosshair)
        .Field("weaponInformer", &HudElements::weaponInformer)
        .RoutineEntry("ClearPainScreen", &HudElements::ClearPainScreen);
}
ENGINE_REGISTER_CLASS(HudElements);

// --- Crosshair.

void HudElements::Crosshair::SetActive(ECrosshairView view) const {
    // All belongs to both groups, and None to neither, which is how PlayerDie hides the whole
    // crosshair.
    const bool point = view == ECrosshairView::OnlyPoint || view == ECrosshairView::All;
    const bool lines = view == ECrosshairView::OnlyCross || view == ECrosshairView::All;
    ShowObject(pointRT.Get(), point);
    for (const auto* line : {&upRT, &downRT, &leftRT, &rightRT}) ShowObject(line->Get(), lines);
}

void HudElements::Crosshair::UpdatePosition(float value) const {
    // While the flag is down the lines keep their last place; the next call after it rises moves
    // them.
    if (!s_isActive) return;
    // Each line moves on one axis with the other held at 0, so the cross stays centred: a value of
    // 30 puts up at (0, 15) and left at (-15, 0).
    const float gap = value * 0.5f;
    if (engine::UiRect* up = upRT.Get()) up->anchoredPosition = {0, gap};
    if (engine::UiRect* down = downRT.Get()) down->anchoredPosition = {0, -gap};
    if (engine::UiRect* left = leftRT.Get()) left->anchoredPosition = {-gap, 0};
    if (engine::UiRect* right = rightRT.Get()) right->anchoredPosition = {gap, 0};
}

// --- Weapon panel.

void HudElements::WeaponInformer::UpdateCurrentAmmoInfo(int count) const {
    if (engine::Text* text = currentAmmoText.Get()) text->text = std::to_string(count);
}

void HudElements::WeaponInformer::UpdateAllAmmoInfo(int count) const {
    if (engine::Text* text = allAmmoText.Get()) text->text = std::to_string(count);
}

void HudElements::WeaponInformer::UpdateAmmoIcon(engine::Ref<engine::Sprite> sprite) const {
    if (engine::Image* icon = ammoIcon.Get()) icon->sprite = sprite;
}

void HudElements::WeaponInformer::UpdateShootingModeIcon(EFiringMode mode) const {
    engine::Image* icon = shootingModeIcon.Get();
    if (!icon) return;
    switch (mode) {
        case EFiringMode::Single:
            icon->sprite = SMSingle;
            break;
        case EFiringMode::Double:
            icon->sprite = SMDouble;
            break;
        case EFiringMode::Triple:
            icon->sprite = SMTriple;
            break;
        default:
            icon->sprite = SMAutomatic;
            break;
    }
}

void HudElements::WeaponInformer::SetActive(bool on) const {
    ShowObject(ammoIcon.Get(), on);
}

// --- Health bar.

void HudElements::HealthBar::UpdateBar(int current, int max) {
    // A bar without a positive maximum has no width to show.
    if (max <= 0) return;
    // Scaling starts from the stored full width, not the present one, so repeated updates do not
    // compound: with starterX 200, health 35 of 100 gives 70. Only x changes, and the height stays
    // as Created read it. current is not clamped, so a value above max draws a bar wider than the
    // full width.
    sizeDelta.x = starterX * static_cast<float>(current) / static_cast<float>(max);
    if (engine::Text* text = healthText.Get()) text->text = std::to_string(current);
    if (engine::UiRect* panel = healthPanel.Get()) panel->sizeOffset = sizeDelta;
}

void HudElements::HealthBar::SetActive(bool on) const {
    ShowObject(healthPanel.Get(), on);
    ShowObject(healthText.Get(), on);
}

// --- The HUD.

void HudElements::Created() {
    s_instance = this;
    // The panel must still have its full width at this point, since UpdateBar takes this measure
    // as 100 percent. Without a panel both values stay 0.
    if (const engine::UiRect* panel = healthBar.healthPanel.Get()) {
        healthBar.sizeDelta = panel->sizeOffset;
        healthBar.starterX = panel->sizeOffset.x;
    }
    SetAlpha(healthBar.painScreen.Get(), 0);
    SetAlpha(healthBar.painPointer.Get(), 0);
    s_isActive = GameSettings::ShowHud();
    SettingsLinks::setHudActive = &HudElements::SetActive;
    // The callback captures nothing and looks the HUD up when called, so it keeps no pointer to a
    // HUD that may be gone.
    SettingsLinks::setCrosshairView = [](ECrosshairView view) {
        if (HudElements* hud = Instance()) hud->crosshair.SetActive(view);
    };
}

void HudElements::Destroyed() {
    // A HUD that a newer one has replaced must not clear the links, because by then they serve the
    // newer one.
    if (s_instance.Get() != this) return;
    SettingsLinks::setHudActive = nullptr;
    SettingsLinks::setCrosshairView = nullptr;
}

void HudElements::SetActive(bool value) {
    s_isActive = value;
}

void HudElements::ShowPainScreen() {
    HudElements* hud = Instance();
    const PlayerCharacter* player = PlayerCharacter::Instance();
    // A dead player is refused because PlayerDie leaves the pain screen up, and a new routine
    // would fade it out.
    if (!hud || !player || !player->isAlive()) return;
    // Stopping first makes a second hit restart the hold and the fade from the beginning, and
    // keeps two routines from writing the same colour.
    hud->StopRoutine("ClearPainScreen");
    SetAlpha(hud->healthBar.painScreen.Get(), 0);
    SetAlpha(hud->healthBar.painPointer.Get(), 0);
    hud->StartRoutine("ClearPainScreen");
}

// The pain screen at full colour, held, then faded out. The pointer towards
// the damage's source comes with the rest of the HUD.
engine::Routine HudElements::ClearPainScreen() {
    // The fade works on a copy, so painColor keeps its alpha for the next hit.
    engine::Color tmp = healthBar.painColor;
    if (engine::Image* screen = healthBar.painScreen.Get()) screen->color = tmp;
    const engine::Runtime& runtime = GetRuntime();
    // The screen holds full colour until painClearDelay seconds of frame time have passed. A delay
    // of 0 goes straight to the fade.
    for (float elapsed = 0; elapsed < healthBar.painClearDelay;) {
        elapsed += runtime.GetTime().frameDelta;
        co_await engine::NextFrame{};
    }
    // Alpha falls by 1 per second, so a starting alpha of 1 with the default delay of 1.75 clears
    // the screen about 2.75 seconds after the hit. The image is fetched again on each pass because
    // the routine waits a frame in between.
    while (tmp.a > 0) {
        tmp.a -= runtime.GetTime().frameDelta;
        if (engine::Image* screen = healthBar.painScreen.Get()) screen->color = tmp;
        co_await engine::NextFrame{};
    }
}

void HudElements::PlayerDie() {
    HudElements* hud = Instance();
    if (!hud) return;
    // A fade still running would go on lowering the alpha and wipe out the colour set next.
    hud->StopRoutine("ClearPainScreen");
    if (engine::Image* screen = hud->healthBar.painScreen.Get()) screen->color = hud->healthBar.painColor;
    hud->crosshair.SetActive(ECrosshairView::None);
    hud->weaponInformer.SetActive(false);
    hud->healthBar.SetActive(false);
}

}  // namespace Tarrow
