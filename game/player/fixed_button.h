// FixedButton: holds the jump and crouch flags that the on-screen buttons
// set and that MyScriptMovement copies into the character every frame.
#pragma once

#include "engine/core/component.h"

class FixedButton : public engine::Component {
public:
    bool Pressed = false;  // the jump button is held
    bool Crouch = false;   // crouch is on (a toggle)

    // Pointer down on the jump button.
    void OnDown();
    // Pointer up on the jump button.
    void OnUp();
    // Pointer down on the crouch button.
    void OnDownCrouch();

    static void Describe(engine::ClassBuilder<FixedButton>& c);
};
