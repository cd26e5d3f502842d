/*
 * Toggles the pause and applies it to time, menu, HUD and pointer, skipping a step when what it
 * acts on is absent. Blocking the cursor only sets a flag, which LockBlockedPointer or a resuming
 * Pause turns into a locked pointer; unblocking acts at once.
 */
#include "kit/input/pause_control.h"

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"

namespace Tarrow {

namespace {

// Registers Reset while the program's statics are initialised; the bool exists only to make that
// call happen.
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset([] { PauseControl::Reset(); });

void SetPointerHeld(bool held) {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::Input* input = rt ? rt->FindService<engine::Input>() : nullptr;
    if (!input) return;
    input->SetPointerLock(held ? engine::PointerLock::Locked : engine::PointerLock::None);
    input->SetPointerVisible(!held);
}

}  // namespace

void PauseControl::Reset() {
    s_gameIsPaused = false;
    s_cursorIsBlocked = false;
    playerIsAlive = nullptr;
    setMenuActive = nullptr;
}

void PauseControl::ShowKitMenu(bool shown) {
    if (setMenuActive) setMenuActive(shown);
}

void PauseControl::Pause() {
    if (playerIsAlive && !playerIsAlive()) return;
    s_gameIsPaused = !s_gameIsPaused;
    // Resuming sets the scale to 1, not to the value it had before the pause.
    if (engine::Runtime* rt = engine::Runtime::Current())
        rt->GetTime().timeScale = s_gameIsPaused ? 0.0f : 1.0f;
    ShowKitMenu(s_gameIsPaused);
    if (GameSettings::ShowHud() && SettingsLinks::setHudActive) SettingsLinks::setHudActive(!s_gameIsPaused);
    // The menu wants the pointer; play wants it back where it was.
    SetPointerHeld(!s_gameIsPaused && s_cursorIsBlocked);
}

void PauseControl::BlockCursor() {
    s_cursorIsBlocked = true;
}

void PauseControl::UnblockCursor() {
    s_cursorIsBlocked = false;
    SetPointerHeld(false);
}

void PauseControl::PlayerDie() {
    UnblockCursor();
    ShowKitMenu(true);
}

void PauseControl::LockBlockedPointer() {
    if (s_cursorIsBlocked) SetPointerHeld(true);
}

}  // namespace Tarrow
