// The player rig's enumerations: when the input manager runs its update,
// the three events of an action, and which parts of the crosshair show.
#pragma once

namespace Tarrow {

// 1 is not used.
enum class EUpdateType { EveryFrame = 0, LateFrame = 2, PhysicsStep = 3, OFF = 4 };

enum class EActionEvent {
    Down = 0,   // became active in this update
    Press = 1,  // is active
    Up = 2,     // became inactive
};

enum class ECrosshairView { None = 0, OnlyPoint = 1, OnlyCross = 2, All = 3 };

}  // namespace Tarrow
