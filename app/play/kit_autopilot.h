// KitAutopilot: plays the kit's first-person level through the keys, the
// mouse buttons, the wheel and the mouse motion a person uses, as the
// kit's input database binds them. It reads the scene to decide (where the
// player and the camera are, what the aim ray hits, which targets stand,
// the weapon in hand and its magazine) but calls into no behaviour.
//
// Its play is a plan of steps, each ended by what it waits for or by a
// timeout: the rifle on automatic, then single fire while aiming down the
// sights, the second ammunition, a reload, the rocket launcher by its digit
// key, the crossbow by the wheel, the rifle again, a walk to the ladder and
// the climb onto the platform, and from the platform a hunt for whatever
// target stands in sight until the play is over.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/play/play_roles.h"

namespace Tarrow {
class Character;
}

namespace app {

class KitAutopilot final : public Pilot {
public:
    KitAutopilot();
    const std::vector<ScriptEvent>& Feed(engine::Runtime& rt, engine::Input& input) override;
    std::string_view Goal() const override { return m_goal; }

    // How a step fires: the trigger held, pulled once per shot, or a swing in reach.
    enum class Fire : uint8_t { Hold, Click, Swing };
    enum class Act : uint8_t { Wait, Kill, Tap, Scroll, Select, Reload, Walk, Climb, Hunt };
    struct Step {
        Act act = Act::Wait;
        const char* what = "";  // the target (empty: the nearest in sight), or the key
        Fire fire = Fire::Click;
        bool zoom = false;
        float x = 0, z = 0;  // a walk's goal; a kill's least distance in x
        int weapon = -1;     // the slot that Select waits for
        float timeout = 10;  // seconds of game time
    };

private:
    // --- Input, as a person gives it.
    void Emit(ScriptEvent e);
    void Key(const char* name, bool down);
    void TapKey(const char* name);  // down now, up at the next feed
    void Button(int button, bool down);
    void Click(int button);  // down now, up at the next feed
    void Wheel(float steps);
    // Turns the view towards world yaw and pitch (degrees) by a limited amount this frame.
    void LookTowards(float yaw, float pitch);
    void LookAt(engine::Vec3 point);
    void ReleaseAll();

    // --- Steps; each returns true when the step is done.
    bool Run(engine::Runtime& rt, const Step& step);
    bool Kill(engine::Runtime& rt, const Step& step, Tarrow::Character* target);
    bool WalkTo(engine::Runtime& rt, engine::Vec3 goal, float radius);
    bool Climb(engine::Runtime& rt);
    void Hunt(engine::Runtime& rt);
    // The standing target nearest the camera that the camera sees, at least `minDistance` away.
    Tarrow::Character* NearestInSight(engine::Runtime& rt, float minDistance);
    bool InSight(engine::Runtime& rt, const Tarrow::Character& target) const;
    // The weapon in hand can take an order (no reload, change or zoom under way).
    static bool WeaponIdle();

    engine::Input* m_input = nullptr;
    double m_now = 0;
    double m_gameTime = 0;
    std::vector<ScriptEvent> m_fed;
    std::vector<engine::Ref<Tarrow::Character>> m_targets;  // the level's targets, found at its start
    engine::Ref<Tarrow::Character> m_stepTarget;            // what the running step shoots at
    // Keys and buttons to release at the next feed.
    std::array<const char*, 4> m_keyUps{};
    std::array<int, 2> m_buttonUps{};
    size_t m_keyUpCount = 0, m_buttonUpCount = 0;
    // What this pilot holds down now.
    uint32_t m_heldKeys = 0;
    uint8_t m_heldButtons = 0;
    int m_scene = -1;
    int m_sceneFrames = 0;
    // The view as the pilot has turned it (world degrees): the controller's target, not its lagging pose.
    float m_yaw = 0, m_pitch = 0;
    size_t m_step = 0;
    double m_stepStarted = 0;
    bool m_stepBegun = false;
    int m_stepWeapon = -1;  // the slot in hand when the step began
    bool m_sawReload = false;
    double m_lastShot = -10;
    const char* m_goal = "";
};

}  // namespace app
