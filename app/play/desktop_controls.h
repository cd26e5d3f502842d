// DesktopControls: a keyboard and a mouse playing through the on-screen
// controls that a finger uses, so that the game sees touches only, as on a
// phone, and needs no code of its own for the desktop. Each control is
// found by the name the scenes give its object and pressed where a press
// reaches it (on_screen.h); each synthetic finger has an id of its own, far
// above the ids of real fingers, which count up from 0.
//
//   W A S D, arrows   hold the joystick, W to walk forward
//   mouse, right button held, or with the pointer locked (L or the middle
//                     button toggles the lock): a drag on the touch field,
//                     which turns and tilts
//   left button       FIRE; over another control (a button, a panel's
//                     button, the joystick) a finger there instead, so the
//                     mouse still clicks the on-screen buttons
//   Space             holds JUMP
//   C, Tab, Q, E      CROUCH, BAG, SWITCH, BOMB (when the bomb button shows)
//   Z, wheel          SCOPE (wheel up shows the scope, wheel down hides it)
//   Escape            the scene's way back: closes the open panel, else
//                     pauses the level or asks whether to quit the menu;
//                     quits a scene without either, unless the scene has
//                     locked the pointer (first-person play pauses itself)
//
// Keys also reach the input service as keys. The mouse reaches it as the
// mouse wherever these controls do not take it (in the menu, everywhere).
#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/math/types.h"

namespace app {

class DesktopControls {
public:
    static constexpr int kFirstFingerId = 100;
    // Pixels of drag on the touch field per pixel of mouse motion (the field
    // turns one degree per pixel: a finger's drag across half a phone's
    // screen is a mouse's sweep across a desktop's).
    float lookSensitivity = 0.3f;

    // --- Window events, between frames. Positions and motion are screen
    // pixels, y up; buttons 0 left, 1 right, 2 middle. The mouse calls return
    // whether the controls took the event, which the input service must then
    // not see as the mouse.
    void KeyDown(engine::Key key);
    void KeyUp(engine::Key key);
    bool ButtonDown(int button, engine::Vec2 at);
    bool ButtonUp(int button, engine::Vec2 at);
    bool PointerMoved(engine::Vec2 at, engine::Vec2 motion);
    void Wheel(float notches);
    // The window lost the focus, and with it the releases: all is up.
    void ReleaseAll();

    // Before each frame is stepped: presses, moves and lifts the fingers.
    void Feed(engine::Runtime& rt, engine::Input& input);

    // The window should hold the pointer (hidden, reporting motion only).
    bool PointerLocked() const { return m_locked; }
    // The scene has the joystick and the touch field that the mouse plays through.
    bool InLevel() const { return m_level; }

private:
    enum Finger {
        kStick,
        kLook,
        kMouse,
        kFire,
        kJump,
        kCrouch,
        kBag,
        kSwitch,
        kBomb,
        kScope,
        kBack,
        kFingerCount
    };
    struct FingerState {
        bool down = false;
        bool liftNext = false;  // a tap: lifted before the next frame
        engine::Vec2 at{0};
    };
    struct ButtonEvent {
        int button = 0;
        bool down = false;
        engine::Vec2 at{0};
    };
    static constexpr size_t kButtonQueue = 16;

    bool Press(engine::Runtime& rt, Finger f, const char* control,
               std::optional<engine::Vec2> preferred = {});
    void Move(Finger f, engine::Vec2 at);
    void Lift(Finger f);
    bool Tap(engine::Runtime& rt, Finger f, const char* control);
    void Buttons(engine::Runtime& rt);
    void Stick(engine::Runtime& rt);
    void Look(engine::Runtime& rt);
    void Back(engine::Runtime& rt);
    void Scope(engine::Runtime& rt);
    bool Held(engine::Key k) const { return m_held[static_cast<size_t>(k)]; }
    bool WentDown(engine::Key k) const { return m_wentDown[static_cast<size_t>(k)]; }
    static int Id(Finger f) { return kFirstFingerId + f; }

    engine::Input* m_input = nullptr;
    std::array<FingerState, kFingerCount> m_fingers{};
    std::bitset<engine::kKeyCount> m_held, m_wentDown;
    std::array<ButtonEvent, kButtonQueue> m_buttons{};
    size_t m_buttonCount = 0;
    std::bitset<3> m_taken;  // buttons whose press the controls took
    bool m_rightHeld = false;
    bool m_lockWanted = false, m_locked = false;
    bool m_level = false;
    bool m_sceneHeldPointer = false;  // the scene has locked the pointer since it loaded
    engine::Vec2 m_pointer{0}, m_motion{0}, m_lookPointer{0};
    float m_wheel = 0;
    int m_loads = -1;
};

}  // namespace app
