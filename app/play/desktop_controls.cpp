#include "app/play/desktop_controls.h"

#include <glm/geometric.hpp>

#include "app/play/on_screen.h"
#include "app/play/play_choice.h"
#include "engine/ui/ui_dispatcher.h"

namespace app {
namespace {

using engine::Key;

struct TapKey {
    Key key;
    int finger;
    const char* control;
};

// The objects Escape taps, the first one a press reaches: the open panel's
// way back first, then the scene's own way out (pause, the exit question).
constexpr const char* kBackChain[] = {"ResumeButton", "CancelButton", "LayoutBack", "SettingsBack",
                                      "PauseButton",  "ExitButton",   "WarningOk"};

// Whether a press there lands on an element other than the touch field
// (a control, a panel): the left button then presses it as a finger would.
bool OverControl(const engine::Runtime& rt, engine::Vec2 at) {
    const auto* events = rt.FindService<engine::UiDispatcher>();
    if (!events || !events->Raycast(at)) return false;
    const engine::SceneObject* field = rt.FindObject("TouchField");
    return !field || !PressReaches(rt, *field, at);
}

}  // namespace

void DesktopControls::KeyDown(Key key) {
    const auto k = static_cast<size_t>(key);
    if (key == Key::None || k >= m_held.size()) return;
    m_held[k] = true;
    m_wentDown[k] = true;
}

void DesktopControls::KeyUp(Key key) {
    const auto k = static_cast<size_t>(key);
    if (key == Key::None || k >= m_held.size()) return;
    m_held[k] = false;
}

bool DesktopControls::ButtonDown(int button, engine::Vec2 at) {
    m_pointer = at;
    // Outside the level the mouse is the mouse; so are its other buttons.
    if (!m_level || button < 0 || button > 2) return false;
    m_taken[static_cast<size_t>(button)] = true;
    if (m_buttonCount < m_buttons.size()) m_buttons[m_buttonCount++] = {button, true, at};
    return true;
}

bool DesktopControls::ButtonUp(int button, engine::Vec2 at) {
    m_pointer = at;
    // A release belongs where its press went, whatever the scene is now.
    if (button < 0 || button > 2 || !m_taken[static_cast<size_t>(button)]) return false;
    m_taken[static_cast<size_t>(button)] = false;
    if (m_buttonCount < m_buttons.size()) m_buttons[m_buttonCount++] = {button, false, at};
    return true;
}

bool DesktopControls::PointerMoved(engine::Vec2 at, engine::Vec2 motion) {
    m_pointer = at;
    m_motion += motion;
    // While the mouse drags the touch field, its position is the drag's.
    return m_fingers[kLook].down || m_locked;
}

void DesktopControls::Wheel(float notches) {
    m_wheel += notches;
}

void DesktopControls::ReleaseAll() {
    m_held.reset();
    m_rightHeld = false;
    m_lockWanted = false;
    // The mouse finger lifts with the next feed, as a release would lift it.
    if (m_taken[0] && m_buttonCount < m_buttons.size()) m_buttons[m_buttonCount++] = {0, false, m_pointer};
    m_taken.reset();
}

// --- Fingers.

bool DesktopControls::Press(engine::Runtime& rt, Finger f, const char* control,
                            std::optional<engine::Vec2> preferred) {
    FingerState& s = m_fingers[f];
    if (s.down) return true;
    const std::optional<engine::Vec2> at = ReachablePoint(rt, control, preferred);
    if (!at) return false;
    m_input->TouchDown(Id(f), *at);
    s = {true, false, *at};
    return true;
}

void DesktopControls::Move(Finger f, engine::Vec2 at) {
    FingerState& s = m_fingers[f];
    if (!s.down || s.at == at) return;
    s.at = at;
    m_input->TouchMove(Id(f), at);
}

void DesktopControls::Lift(Finger f) {
    FingerState& s = m_fingers[f];
    if (!s.down) return;
    m_input->TouchUp(Id(f));
    s = {};
}

bool DesktopControls::Tap(engine::Runtime& rt, Finger f, const char* control) {
    // A key pressed again before its last tap lifted waits for the lift.
    if (m_fingers[f].down || !Press(rt, f, control)) return false;
    m_fingers[f].liftNext = true;
    return true;
}

// --- One frame.

void DesktopControls::Feed(engine::Runtime& rt, engine::Input& input) {
    m_input = &input;
    // A new scene has new controls: the old presses do not carry over.
    if (rt.Scenes().LoadCount() != m_loads) {
        m_loads = rt.Scenes().LoadCount();
        m_kitRig = IsKitLevel(rt);
        for (int f = 0; f < kFingerCount; ++f) Lift(static_cast<Finger>(f));
    }
    for (int f = 0; f < kFingerCount; ++f)
        if (m_fingers[f].liftNext) Lift(static_cast<Finger>(f));
    m_level = ActiveControl(rt, "Joystick") && ActiveControl(rt, "TouchField");

    static constexpr TapKey kTaps[] = {{Key::C, kCrouch, "CrouchButton"},
                                       {Key::Tab, kBag, "BagButton"},
                                       {Key::Q, kSwitch, "SwitchButton"},
                                       {Key::E, kBomb, "BombButton"},
                                       {Key::Z, kScope, "ScopeButton"}};
    for (const TapKey& t : kTaps)
        if (WentDown(t.key)) Tap(rt, static_cast<Finger>(t.finger), t.control);
    // JUMP is held as long as Space is; a press and release between two frames still jumps.
    if (WentDown(Key::Space)) {
        Press(rt, kJump, "JumpButton");
        if (!Held(Key::Space)) m_fingers[kJump].liftNext = true;
    } else if (!Held(Key::Space)) {
        Lift(kJump);
    }
    if (WentDown(Key::Escape)) Back(rt);
    if (WentDown(Key::L)) m_lockWanted = !m_lockWanted;

    Buttons(rt);
    Scope(rt);
    Stick(rt);
    Look(rt);
    Move(kMouse, m_pointer);

    m_wentDown.reset();
    m_buttonCount = 0;
    m_motion = engine::Vec2(0);
    m_wheel = 0;
}

void DesktopControls::Buttons(engine::Runtime& rt) {
    for (size_t i = 0; i < m_buttonCount; ++i) {
        const ButtonEvent& e = m_buttons[i];
        if (e.button == 1) {
            m_rightHeld = e.down;
        } else if (e.button == 2) {
            if (e.down) m_lockWanted = !m_lockWanted;
        } else if (!e.down) {
            Lift(kMouse);
        } else if (!m_locked && OverControl(rt, e.at)) {
            m_input->TouchDown(Id(kMouse), e.at);
            m_fingers[kMouse] = {true, false, e.at};
        } else {
            Tap(rt, kFire, "FireButton");
        }
    }
}

void DesktopControls::Stick(engine::Runtime& rt) {
    engine::Vec2 walk(0);
    walk.y += static_cast<float>(Held(Key::W) || Held(Key::Up)) -
              static_cast<float>(Held(Key::S) || Held(Key::Down));
    walk.x += static_cast<float>(Held(Key::D) || Held(Key::Right)) -
              static_cast<float>(Held(Key::A) || Held(Key::Left));
    engine::UiRect* stick = m_level ? ActiveControl(rt, "Joystick") : nullptr;
    if (!stick || walk == engine::Vec2(0)) {
        Lift(kStick);
        return;
    }
    // The game reads the stick negated: the finger goes opposite to the walk.
    const engine::ScreenRect r = stick->LastRect();
    const engine::Vec2 offset = -glm::normalize(walk) * (r.size * 0.5f);
    if (!m_fingers[kStick].down) {
        // Pressed halfway out, so the first frame already walks; fully out from the next.
        Press(rt, kStick, "Joystick", r.Center() + offset * 0.5f);
        return;
    }
    Move(kStick, r.Center() + offset);
}

void DesktopControls::Look(engine::Runtime& rt) {
    m_locked = m_lockWanted && m_level && ReachablePoint(rt, "TouchField").has_value();
    const bool looking = m_level && (m_rightHeld || m_locked);
    FingerState& look = m_fingers[kLook];
    if (!looking) {
        if (look.down) {
            Lift(kLook);
            m_input->SetPointer(m_pointer);
        }
        return;
    }
    if (!look.down) {
        if (!Press(rt, kLook, "TouchField")) return;
        m_lookPointer = look.at;
    } else {
        m_lookPointer += m_motion * lookSensitivity;
    }
    // The field follows a finger beyond the first touches by the mouse
    // position: the finger stays where it pressed, and the pointer is the drag.
    m_input->SetPointer(m_lookPointer);
}

void DesktopControls::Back(engine::Runtime& rt) {
    if (m_kitRig) return;
    bool any = false;
    for (const char* name : kBackChain) {
        any = any || rt.FindObject(name);
        if (Tap(rt, kBack, name)) return;
    }
    // A scene without a way back or a question to ask: Escape quits.
    if (!any) rt.RequestQuit();
}

void DesktopControls::Scope(engine::Runtime& rt) {
    if (m_wheel == 0) return;
    const engine::SceneObject* scope = rt.FindObject("ScopeWindow");
    const bool shown = scope && scope->ActiveInHierarchy();
    if ((m_wheel > 0) != shown) Tap(rt, kScope, "ScopeButton");
}

}  // namespace app
