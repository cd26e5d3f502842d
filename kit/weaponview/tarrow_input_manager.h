// TarrowInputManager: the kit player's input. Once per input update (each
// frame, late in each frame or each physics step, as `updateType` says) it
// reads the actions and axes named by its records, publishes the move and
// look values and the run and zoom actions process-wide (the weapons, the
// weapon view and the movement read them without a link), fires or resets
// the current weapon, and selects a weapon slot by the digit keys. At
// creation it makes the HUD and the menu from their templates and binds the
// other actions (jump, reload, weapon selection, ...) to their handlers.
//
// Its input comes through a RigInput (kit/weaponview/rig_input.h), by
// default the desktop layout over the engine's input; its orders for the
// weapons go through WeaponOrders (kit/weaponview/weapon_orders.h). The
// pause action is read even while paused, so that it can resume.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kit/weaponview/rig_enums.h"
#include "kit/weaponview/rig_input.h"

namespace engine {
class Input;
}  // namespace engine

namespace Tarrow {

class TarrowInputManager : public engine::Component {
public:
    struct UIPrefabs {
        engine::Ref<engine::SceneObject> hudElements;   // a template carrying HudElements
        engine::Ref<engine::SceneObject> menuElements;  // the kit menu's template
        static void Describe(engine::RecordBuilder<UIPrefabs>& r);
    };
    struct Axes {
        std::string moveX = "MoveX";
        std::string moveY = "MoveY";
        std::string lookX = "LookX";
        std::string lookY = "LookY";
        static void Describe(engine::RecordBuilder<Axes>& r);
    };
    struct Actions {
        std::string fire = "Fire";
        std::string zoom = "Zoom";
        std::string run = "Run";
        std::string jump = "Jump";
        std::string crouch = "Crouch";
        std::string use = "Use";
        std::string reloadWeapon = "Reload";
        std::string nextFiremode = "NextFiremode";
        std::string nextAmmotype = "NextAmmotype";
        std::string toSubweapon = "ToSubweapon";
        std::string dropWeapon = "DropWeapon";
        std::string prevWeapon = "PrevWeapon";
        std::string nextWeapon = "NextWeapon";
        std::string pause = "Pause";
        std::string blockCursor = "BlockCursor";
        std::string unblockCursor = "UnblockCursor";
        static void Describe(engine::RecordBuilder<Actions>& r);
    };

    EUpdateType updateType = EUpdateType::EveryFrame;
    UIPrefabs m_UIPrefabs;
    Axes axes;
    Actions actions;

    // --- Published by the last input update.
    static bool cursorIsBlocked() { return s_cursorIsBlocked; }
    static bool gameIsPaused() { return s_gameIsPaused; }
    static float moveHorizontal() { return s_moveHorizontal; }
    static float moveVertical() { return s_moveVertical; }
    // Look input with the settings' sensitivity and inversion applied.
    static float lookHorizontal() { return s_lookHorizontal; }
    static float lookVertical() { return s_lookVertical; }
    static bool runAction() { return s_runAction; }
    static bool zoomAction() { return s_zoomAction; }
    static bool zoomActionDown() { return s_zoomActionDown; }
    static bool zoomActionUp() { return s_zoomActionUp; }

    // Toggles the pause (time scale 0 while paused, 1 otherwise).
    void Pause();
    // The pointer is locked and hidden by the next input update.
    void BlockCursor();
    // Frees and shows the pointer at once.
    void UnblockCursor();
    // At the player's death: the pointer is freed and input updates stop.
    void PlayerDie();

    // The menu made from its template at creation (empty without one).
    engine::SceneObject* MenuObject() const { return m_menu.Get(); }

    void Created() override;
    void Started() override;
    void Disabled() override;
    void Destroyed() override;
    void Frame() override;
    void LateFrame() override;
    void PhysicsStep() override;

    static void Describe(engine::ClassBuilder<TarrowInputManager>& c);

private:
    void InputUpdate();
    void ReadAxes();
    void DispatchFire();
    void SelectByDigitKeys();
    void CreateUi();
    void BindActions();
    // Move and look back to 0, run and zoom released.
    static void ResetPublished();

    std::unique_ptr<RigInput> m_input;
    engine::Input* m_engineInput = nullptr;  // the runtime's input service
    engine::Ref<engine::SceneObject> m_menu;
    bool m_dead = false;

    static inline bool s_cursorIsBlocked = false;
    static inline bool s_gameIsPaused = false;
    static inline float s_moveHorizontal = 0;
    static inline float s_moveVertical = 0;
    static inline float s_lookHorizontal = 0;
    static inline float s_lookVertical = 0;
    static inline bool s_runAction = false;
    static inline bool s_zoomAction = false;
    static inline bool s_zoomActionDown = false;
    static inline bool s_zoomActionUp = false;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
