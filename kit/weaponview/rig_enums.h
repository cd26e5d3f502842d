// The player rig's enumerations: when the input manager runs its update,
// the three events of an action, and which parts of the crosshair show.
#pragma once

// ECrosshairView is the settings' enumeration too (the settings store hides
// the crosshair with it), so there is one definition, read by name in data.
#include "kit/settings/settings_enums.h"

namespace Tarrow {

// 1 is not used.
enum class EUpdateType { EveryFrame = 0, LateFrame = 2, PhysicsStep = 3, OFF = 4 };

enum class EActionEvent {
    Down = 0,   // became active in this update
    Press = 1,  // is active
    Up = 2,     // became inactive
};

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EUpdateType> {
    using E = Tarrow::EUpdateType;
    static constexpr std::array<std::pair<E, const char*>, 4> values{{{E::EveryFrame, "EveryFrame"},
                                                                      {E::LateFrame, "LateFrame"},
                                                                      {E::PhysicsStep, "PhysicsStep"},
                                                                      {E::OFF, "OFF"}}};
};

}  // namespace engine
