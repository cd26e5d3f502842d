// KitAutopilot: plays the kit's first-person level through the keys, the
// mouse buttons, the wheel and the mouse motion a person uses, as the
// kit's input database binds them. It reads the scene to decide (where the
// player and the camera are, what the aim ray hits, which targets stand,
// the weapon in hand and its magazine) but calls into no behaviour.
//
// Its play is a plan of steps, each ended by what it waits for or by a
// timeout: the rifle on automatic, then single fire while aiming down the
// sights, the slugs, a reload, the rocket launcher by its digit key, the
// crossbow by the wheel, the rifle again; a box of rounds picked up with
// the use key, a barrel burst close by and the health kit behind the wall;
// the walk to the ladder, the climb, the grenades on the deck, the knife
// on the dummy there, and from the deck a hunt for whatever target stands
// in sight until the play is over.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/play/play_roles.h"

namespace Tarrow {
class Character;
class Health;
}  // namespace Tarrow

namespace app {

class KitAutopilot final : public Pilot {
public:
    KitAutopilot();
    const std::vector<ScriptEvent>& Feed(engine::Runtime& rt, engine::Input& input) override;
    std::string_view Goal() const override { return m_goal; }

    // How a step fires: the trigger held, pulled once per shot, or a swing in reach.
    enum class Fire : uint8_t { Hold, Click, Swing };
    enum class Act : uint8_t { Wait, Kill, Tap, Scroll, Select, Reload, Walk, Climb, PickUp, Hunt };
    struct Step {
        Act act = Act::Wait;
        // The target or pick-up by its object's name (a kill without one takes
        // the nearest target in sight), or the key to press.
        const char* what = "";
        Fire fire = Fire::Click;
        bool zoom = false;
        float x = 0, z = 0;  // where a walk or a pick-up goes; x is also a kill's least distance
        int weapon = -1;     // the slot that a weapon change waits for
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
    bool Kill(engine::Runtime& rt, const Step& step, Tarrow::Health& target);
    bool Swing(engine::Runtime& rt, Tarrow::Health& target);
    bool ChangeWeapon(const Step& step);
    bool PickUp(engine::Runtime& rt, const Step& step);
    // Presses the step's key (turns the wheel, for a scroll) once the weapon
    // in hand is idle; true from then on.
    bool ActWhenIdle(const Step& step);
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
    engine::Ref<Tarrow::Health> m_stepTarget;               // what the running step shoots at
    float m_stepAimHeight = 0;                              // above the target's origin
    // Keys and buttons to release at the next feed.
    std::array<const char*, 4> m_keyUps{};
    std::array<int, 2> m_buttonUps{};
    size_t m_keyUpCount = 0, m_buttonUpCount = 0;
    // What this pilot holds down now.
    uint32_t m_heldKeys = 0;
    uint8_t m_heldButtons = 0;
    int m_loads = -1;  // the scene loads seen: a restart of the level starts the plan again
    int m_sceneFrames = 0;
    // The view as the pilot has turned it (world degrees): the controller's target, not its lagging pose.
    float m_yaw = 0, m_pitch = 0;
    size_t m_step = 0;
    double m_stepStarted = 0;
    bool m_stepBegun = false;
    bool m_sawReload = false;
    double m_actedAt = -1;  // when the running step pressed its key (-1: not yet)
    double m_lastShot = -10;
    const char* m_goal = "";
};

}  // namespace app
