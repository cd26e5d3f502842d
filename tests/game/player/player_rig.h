// The player rig as the level wires it: the character with its motor,
// ThirdPersonUserControl and MyScriptMovement, a main camera under it, and
// the on-screen joystick, touch field and jump and crouch buttons.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_trigger.h"
#include "game/player/fixed_button.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/my_script_movement.h"
#include "game/player/third_person_user_control.h"
#include "support/game_fixture.h"

namespace testing_support {

// Screen places of the controls (lower-left corner, size).
inline const engine::Vec2 kStickMin{20, 20}, kStickSize{200, 200};
// The controls don't overlap: the stick ends at x = 220, the buttons span 300 to 380 and the field
// begins at 400, so a press at one centre can't land on another control.
inline const engine::Vec2 kFieldMin{400, 0}, kFieldSize{400, 600};
inline const engine::Vec2 kJumpMin{300, 20}, kCrouchMin{300, 120}, kButtonSize{80, 80};

// Builds the whole rig before each test. The constructor calls no Step, so a test can still change
// tags, links or parents before the first frame it runs.
class PlayerRigTest : public GameTest {
protected:
    PlayerRigTest() {
        MakeGround();
        player = &MakePlayer({0, 0.02f, 0});
        // As a child of the player the camera turns with it; tests that need a fixed view
        // direction detach it first.
        camera = &MakeMainCamera(&player->GetTransform());
        control = &player->AddComponent<ThirdPersonUserControl>();

        auto& stickRect = AddRect("Joystick", kStickMin, kStickSize);
        stickRect.GetObject().AddComponent<engine::Image>();
        joystick = &stickRect.GetObject().AddComponent<engine::Joystick>();

        auto& fieldRect = AddRect("TouchField", kFieldMin, kFieldSize);
        fieldRect.GetObject().AddComponent<engine::Image>();
        field = &fieldRect.GetObject().AddComponent<FixedTouchField>();

        auto& holder = Create("Buttons");
        buttons = &holder.AddComponent<FixedButton>();
        auto& jumpRect = AddRect("Jump", kJumpMin, kButtonSize);
        jumpRect.GetObject().AddComponent<engine::Image>();
        auto& jump = jumpRect.GetObject().AddComponent<engine::PointerTrigger>();
        // Handlers are bound by component and method name as strings, so renaming OnDown or OnUp
        // in FixedButton compiles but breaks this link.
        jump.onPointerDown.Add(holder, "FixedButton", "OnDown");
        jump.onPointerUp.Add(holder, "FixedButton", "OnUp");
        auto& crouchRect = AddRect("Crouch", kCrouchMin, kButtonSize);
        crouchRect.GetObject().AddComponent<engine::Image>();
        // Only the press is bound: letting go of crouch calls nothing, so the state it toggled
        // stays until the next press.
        crouchRect.GetObject().AddComponent<engine::PointerTrigger>().onPointerDown.Add(holder, "FixedButton",
                                                                                        "OnDownCrouch");

        movement = &player->AddComponent<MyScriptMovement>();
        movement->Movejoystick = joystick;
        movement->TouchField = field;
        movement->cam = camera;
        movement->fixedButton = buttons;
    }

    engine::Vec2 StickCentre() const { return kStickMin + kStickSize * 0.5f; }
    // Takes the lower-left corner: the jump button at (300, 20), 80 px wide and high, gives (340,
    // 60).
    engine::Vec2 Centre(engine::Vec2 min, engine::Vec2 size) const { return min + size * 0.5f; }
    // In degrees and wrapping at 360, so compare two readings with AngleDifference instead of
    // subtracting them.
    float Yaw() const { return player->GetTransform().EulerAngles().y; }

    // Borrowed pointers into the scene, set by the constructor; the rig never deletes them.
    engine::SceneObject* player = nullptr;
    engine::Camera* camera = nullptr;
    ThirdPersonUserControl* control = nullptr;
    engine::Joystick* joystick = nullptr;
    FixedTouchField* field = nullptr;
    FixedButton* buttons = nullptr;
    MyScriptMovement* movement = nullptr;
};

}  // namespace testing_support
