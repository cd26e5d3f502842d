// Autopilot: plays the game through the same input a person uses. It looks
// at the world to decide (where the player, the zombies, the pick-ups and
// the machine are, where the on-screen controls sit) and acts only through
// fingers on the screen: it presses Play in the menu; in the level it keeps
// one finger on the joystick and one on the touch field, steers by dragging
// the field, walks by pushing the stick forward, shoots zombies it faces by
// tapping the fire button, collects the items and the bomb, walks to the
// machine and taps the bomb button when it shows.
//
// Fingers: 0 on the joystick and 1 on the touch field, always in that order
// (the touch field reads its finger by its place in the touch list), and 2
// for taps on buttons.
#pragma once

#include <string_view>
#include <vector>

#include "app/play/input_script.h"
#include "app/play/play_roles.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

class TargetDamage;

namespace app {

class Autopilot final : public Pilot {
public:
    Autopilot();
    const std::vector<ScriptEvent>& Feed(engine::Runtime& rt, engine::Input& input) override;
    std::string_view Goal() const override { return m_goal; }

private:
    void Menu(engine::Runtime& rt);
    void Level(engine::Runtime& rt);
    void Emit(ScriptEvent e);
    // Taps the named control where a press reaches it (nothing when none does).
    void Tap(engine::Runtime& rt, std::string_view control);
    // Turns the player by about `degrees` this frame through the touch field.
    void Turn(float degrees);
    // Pushes the stick forward by `amount` (0 releases it to the centre).
    void Walk(float amount);
    // The zombie to shoot first: the nearest one close enough to matter.
    const TargetDamage* Threat(engine::Runtime& rt, const engine::Transform& gun, engine::Vec3 at);

    engine::Input* m_input = nullptr;
    double m_now = 0;
    std::vector<ScriptEvent> m_fed;           // kept from frame to frame, so feeding allocates nothing
    std::vector<TargetDamage*> m_candidates;  // the zombies looked at this frame
    int m_scene = -1;
    int m_sceneFrames = 0;
    bool m_fingersDown = false;
    engine::Vec2 m_stickCentre{0}, m_stickHalf{0}, m_fieldFinger{0};  // screen pixels
    bool m_tapDown = false;
    double m_lastTap = -10;
    double m_lastShot = -10;
    const char* m_goal = "";
};

}  // namespace app
