/*
 * Turns hits and death into effects on the player's rig. A hit passes through CalcDamage once,
 * feeds the HUD, the camera shake and the pain screen, and then reaches DecrementHealth as plain
 * points. The overrides that add and remove points redraw the health bar only when the base class
 * reports a change. One static reference holds the player: Created sets it, Instance() fills it by
 * a search when it is empty, and the pause test asks through it.
 */
#include "kit/health/player_character.h"

#include <array>

#include "engine/core/runtime.h"
#include "kit/hud/hud_elements.h"
#include "kit/input/pause_control.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/first_person_controller.h"
#include "kit/settings/game_settings.h"
#include "kit/utils/shared_instance.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/tarrow_input_manager.h"

namespace Tarrow {

namespace {

constexpr std::array<float, 5> kPlayerDifficulty{0.7f, 1.0f, 1.2f, 1.35f, 1.5f};
// The camera shake of a hard hit: points / 10, up to 65 % more.
constexpr float kShakePerPoint = 0.1f;
constexpr float kShakeSpread = 1.65f;

}  // namespace

void PlayerCharacter::Describe(engine::ClassBuilder<PlayerCharacter>& c) {
    c.Inherit<Character>();
}
ENGINE_REGISTER_CLASS(PlayerCharacter);

// An empty reference leads to a search whose result is stored even when it is null, so while there
// is no player each call searches again.
PlayerCharacter* PlayerCharacter::Instance() {
    if (PlayerCharacter* kept = s_instance.Get()) return kept;
    const engine::Runtime* runtime = engine::Runtime::Current();
    s_instance = runtime ? runtime->FindComponent<PlayerCharacter>() : nullptr;
    return s_instance.Get();
}

bool PlayerCharacter::InstanceAlive() {
    const PlayerCharacter* player = Instance();
    return player && player->isAlive();
}

void PlayerCharacter::Created() {
    Character::Created();
    s_instance = this;
    // The test captures no player but looks one up at each call, so it does not depend on this
    // object staying alive. A scene without a player counts as alive here, whereas InstanceAlive()
    // answers false for it.
    PauseControl::playerIsAlive = [] {
        const PlayerCharacter* player = Instance();
        return !player || player->isAlive();
    };
}

void PlayerCharacter::Started() {
    UpdateHealthBar();
    Character::Started();
}

void PlayerCharacter::Enabled() {
    Character::Enabled();
    HudElements::SetActive(GameSettings::ShowHud());
}

void PlayerCharacter::Disabled() {
    HudElements::SetActive(false);
}

float PlayerCharacter::damageModifierByDifficulty() const {
    return ByDifficulty(kPlayerDifficulty);
}

void PlayerCharacter::UpdateHealthBar() const {
    if (HudElements* hud = HudElements::Instance()) hud->healthBar.UpdateBar(currentHealth, maxHealth);
}

void PlayerCharacter::TakeDamage(const std::shared_ptr<DamageInfo>& info) {
    if (!info) return;
    if (HudElements* hud = HudElements::Instance()) {
        const engine::Transform* source = info->source();
        hud->healthBar.SetDamageTargetPosition(source ? source->Position() : engine::Vec3(0));
    }
    const int points = CalcDamage(info->damage());
    const bool blow = info->type() == EDamageType::Impact || info->type() == EDamageType::Melee;
    // HealthInPercent() is read before the points are removed, so the low-health test sees the
    // health as it stood before this hit. The shake and the pain screen also come when
    // DecrementHealth then removes nothing.
    if (points >= damageToPain || HealthInPercent() <= percentToPain || blow) {
        // A hit of 20 points draws its shake between 2 and 3.3.
        const float least = static_cast<float>(points) * kShakePerPoint;
        PlayerCamera::ShakeOneShot(GetRuntime().GetRandom().Range(least, least * kShakeSpread));
        HudElements::ShowPainScreen();
    }
    DecrementHealth(points);
}

// Regeneration ticks arrive through this override too, so the bar follows them without a call of
// its own.
bool PlayerCharacter::IncrementHealth(int amount) {
    const bool added = Health::IncrementHealth(amount);
    if (added) UpdateHealthBar();
    return added;
}

// At a killing blow Health::DecrementHealth runs OnDie before it returns, so the bar is redrawn
// after the death steps.
bool PlayerCharacter::DecrementHealth(int damage) {
    const bool removed = Character::DecrementHealth(damage);
    if (removed) UpdateHealthBar();
    return removed;
}

// The head bob stops and the weapons in hand go; the view has nothing left to move.
void PlayerCharacter::OnDie() {
    Character::OnDie();
    SetEnabled(false);
    PlayerCamera::PlayerDie();
    HudElements::PlayerDie();
    engine::Runtime& runtime = GetRuntime();
    // A part of the rig that is not found is skipped, and the steps after it still run.
    if (FirstPersonController* controller = SharedInstance<FirstPersonController>::Find(runtime))
        controller->PlayerDie();
    std::vector<CameraHeadBob*> bobs;
    GetObject().GetComponentsInChildren(bobs);
    for (CameraHeadBob* bob : bobs) bob->SetEnabled(false);
    if (WeaponsManager* weapons = GetComponentInChildren<WeaponsManager>())
        weapons->GetObject().SetActive(false);
    if (TarrowInputManager* input = SharedInstance<TarrowInputManager>::Find(runtime)) input->PlayerDie();
}

}  // namespace Tarrow
