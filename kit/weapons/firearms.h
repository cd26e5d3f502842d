// Firearms: a kit weapon that fires projectiles. Only its spread is here so
// far, the value the first-person weapon view widens and narrows with the
// player's movement and that the crosshair draws as the gap of its cross.
#pragma once

#include "engine/core/component.h"

namespace Tarrow {

class Firearms : public engine::Component {
public:
    // Spread of the shots, also the crosshair's gap on the HUD.
    float dispersion = 50;

    static void Describe(engine::ClassBuilder<Firearms>& c);
};

}  // namespace Tarrow
