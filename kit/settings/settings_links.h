// What the settings store asks of the kit's HUD, weapons manager and input
// manager. Each of those sets its entries while a shared instance of it
// exists and clears them when it goes; an empty entry answers "not paused"
// or does nothing, so the store works in a scene without them.
#pragma once

#include "kit/settings/settings_enums.h"

namespace Tarrow {

struct SettingsLinks {
    // The input manager's paused flag.
    static inline bool (*isPaused)() = nullptr;
    // Shows or hides the whole kit HUD.
    static inline void (*setHudActive)(bool active) = nullptr;
    // Asks the weapons manager to refresh its HUD.
    static inline void (*updateWeaponHud)(bool refresh) = nullptr;
    static inline void (*setCrosshairView)(ECrosshairView view) = nullptr;
    static inline void (*setCrosshairColor)(ECrosshairColor color) = nullptr;

    // Empties every entry.
    static void Clear();
};

}  // namespace Tarrow
