// RigInput: the one place where the input manager reads the player's input.
// Per input update it answers, by the names of the input manager's `actions`
// and `axes` records, whether an action is Down, Press or Up and what an
// axis reads, and it runs the handlers bound to an action's Down event. The
// input manager asks nothing else of it; its own digit keys and the pointer
// lock go to the engine's input directly.
//
// DesktopRigInput answers from the engine's keys and mouse with a fixed
// desktop layout (the default names of the input manager's records):
//   "MoveX" D/A, "MoveY" W/S (also the arrow keys), "LookX"/"LookY" the
//   pointer's move in this frame (kLookPerPixel per pixel, y up);
//   "Fire" left button, "Zoom" right button, "Reload" R, "Use" E,
//   "Jump" Space, "Crouch" C, "Run" left Shift, "PrevWeapon" Q or the wheel
//   turned down, "NextWeapon" the wheel turned up, "DropWeapon" G,
//   "Pause" Escape, "NextFiremode" B, "NextAmmotype" T, "ToSubweapon" V,
//   "BlockCursor" left button, "UnblockCursor" left Alt.
// A name it does not know reads false / 0; binding to one writes
// "Action <name> Not Found." at error level and binds nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/weaponview/rig_enums.h"

namespace engine {
class Input;
class Log;
}  // namespace engine

namespace Tarrow {

class RigInput {
public:
    virtual ~RigInput() = default;
    virtual bool GetAction(std::string_view name, EActionEvent event) = 0;
    virtual float GetAxis(std::string_view name) = 0;
    // Binds `handler` to the action's Down event (reporting an unknown name).
    virtual void BindActionDown(std::string_view name, std::function<void()> handler) = 0;
    // Runs, in binding order, the handlers of the actions that are Down now.
    virtual void RunHandlers() = 0;
};

class DesktopRigInput final : public RigInput {
public:
    // Look units per pixel of pointer movement.
    static constexpr float kLookPerPixel = 0.1f;

    DesktopRigInput(engine::Input& input, engine::Log& log);

    bool GetAction(std::string_view name, EActionEvent event) override;
    float GetAxis(std::string_view name) override;
    void BindActionDown(std::string_view name, std::function<void()> handler) override;
    void RunHandlers() override;

private:
    struct Binding {
        size_t action;  // into the layout
        std::function<void()> handler;
    };
    // Index into the layout, or -1.
    static int Find(std::string_view name);
    bool ActionIs(size_t action, EActionEvent event) const;

    engine::Input& m_input;
    engine::Log& m_log;
    std::vector<Binding> m_bindings;
};

}  // namespace Tarrow
