// PauseControl: the input manager's pause toggle and pointer operations,
// and the process-wide flags they keep (paused, pointer blocked). The rig's
// input manager forwards its Pause, BlockCursor, UnblockCursor and PlayerDie
// here and reads GameIsPaused.
//
// Pausing stops game time (time scale 0), shows the kit menu, hides the HUD
// (when the settings show it) and frees the pointer; pausing again restores
// all four, locking the pointer again at once while it is blocked. The kit
// menu and the player character are reached through the entries below,
// which their classes fill while they exist; an empty entry shows no menu,
// and without a player character the player counts as alive.
#pragma once

namespace Tarrow {

class PauseControl {
public:
    static bool GameIsPaused() { return s_gameIsPaused; }
    static bool CursorIsBlocked() { return s_cursorIsBlocked; }

    // Toggles the pause while the player is alive; does nothing while dead.
    static void Pause();
    // The input update then locks and hides the pointer (LockBlockedPointer).
    static void BlockCursor();
    // Unlocks and shows the pointer at once.
    static void UnblockCursor();
    // At the player's death: the pointer is freed and the kit menu shown.
    static void PlayerDie();
    // The input update's pointer step: locks and hides the pointer while it
    // is blocked.
    static void LockBlockedPointer();
    // The input manager's creation step starts unpaused.
    static void ClearPause() { s_gameIsPaused = false; }

    // Filled by the player character: whether it is alive.
    static inline bool (*playerIsAlive)() = nullptr;
    // Filled by the kit menu: shows or hides it.
    static inline void (*setMenuActive)(bool active) = nullptr;

    // Clears the flags and the entries.
    static void Reset();

private:
    // Shows or hides the kit menu through its entry; nothing while there is no menu.
    static void ShowKitMenu(bool shown);

    static inline bool s_gameIsPaused = false;
    static inline bool s_cursorIsBlocked = false;
};

}  // namespace Tarrow
