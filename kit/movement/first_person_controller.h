// FirstPersonController: the kit player's movement on a capsule character
// controller. Its movement state is published process-wide, because the
// weapons, the weapon view and the input manager read it without a link.
#pragma once

#include "engine/core/component.h"

namespace Tarrow {

class FirstPersonController : public engine::Component {
public:
    // Movement state of the player, rewritten by the controller's steps.
    static inline bool isGrounded = false;
    static inline bool isMoving = false;
    static inline bool isRunning = false;
    static inline bool isCrouched = false;

    // The jump and crouch actions, bound by the input manager.
    void Jump();
    void Crouch();
    // The player character's death: the controller stops.
    void PlayerDie();

    static void Describe(engine::ClassBuilder<FirstPersonController>& c);
};

}  // namespace Tarrow
