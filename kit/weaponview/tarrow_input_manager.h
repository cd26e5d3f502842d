// TarrowInputManager: the kit player's input. Once per input update (each
// frame, late in each frame or each physics step, as `updateType` says) it
// reads the actions and axes named by its records, publishes the move and
// look values and the run and zoom actions process-wide (the weapons, the
// weapon view and the movement read them without a link), fires or resets
// the current weapon, and selects a weapon slot by the digit keys. At
// creation it makes the HUD and the menu from their templates and binds the
// other actions (jump, reload, weapon selection, ...) to their handlers.
//
// Its actions and axes are those of the input database (InputSettings,
// kit/input/input_settings.h), named by the records below; the database
// also runs the handlers bound to them, once per input update. The digit
// keys are read from the engine's input. Its orders for the weapons go
// through WeaponOrders (kit/weaponview/weapon_orders.h); the pause and the
// pointer through PauseControl (kit/input/pause_control.h). The pause
// action is read even while paused, so that it can resume. A scene without
// an EventSystem gets one, so that the menu's controls answer the pointer.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kit/input/input_settings.h"
#include "kit/input/pause_control.h"
#include "kit/weaponview/rig_enums.h"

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
        std::string moveX = "moveX";
        std::string moveY = "moveY";
        std::string lookX = "lookX";
        std::string lookY = "lookY";
        static void Describe(engine::RecordBuilder<Axes>& r);
    };
    struct Actions {
        std::string fire = "fire";
        std::string zoom = "zoom";
        std::string run = "run";
        std::string jump = "jump";
        std::string crouch = "crouch";
        std::string use = "use";
        std::string reloadWeapon = "reloadWeapon";
        std::string nextFiremode = "nextFiremode";
        std::string nextAmmotype = "nextAmmotype";
        std::string toSubweapon = "toSubweapon";
        std::string dropWeapon = "dropWeapon";
        std::string prevWeapon = "prevWeapon";
        std::string nextWeapon = "nextWeapon";
        std::string pause = "pause";
        std::string blockCursor = "blockCursor";
        std::string unblockCursor = "unblockCursor";
        static void Describe(engine::RecordBuilder<Actions>& r);
    };

    EUpdateType updateType = EUpdateType::EveryFrame;
    UIPrefabs m_UIPrefabs;
    Axes axes;
    Actions actions;

    // --- Published by the last input update.
    static bool cursorIsBlocked() { return PauseControl::CursorIsBlocked(); }
    static bool gameIsPaused() { return PauseControl::GameIsPaused(); }
    static float moveHorizontal() { return s_moveHorizontal; }
    static float moveVertical() { return s_moveVertical; }
    // Look input with the settings' sensitivity and inversion applied.
    static float lookHorizontal() { return s_lookHorizontal; }
    static float lookVertical() { return s_lookVertical; }
    static bool runAction() { return s_runAction; }
    static bool zoomAction() { return s_zoomAction; }
    static bool zoomActionDown() { return s_zoomActionDown; }
    static bool zoomActionUp() { return s_zoomActionUp; }

    // Toggles the pause (time scale 0 and the menu shown while paused).
    void Pause();
    // The pointer is locked and hidden by the next input update.
    void BlockCursor();
    // Frees and shows the pointer at once.
    void UnblockCursor();
    // At the player's death: the pointer is freed, the menu shown and input
    // updates stop.
    void PlayerDie();

    // The input database's polls and bindings, for any component.
    static bool GetAction(std::string_view name, EActionEvent event) {
        return InputSettings::GetAction(name, event);
    }
    static bool GetActionAxis(std::string_view name, EAxisState state) {
        return InputSettings::GetActionAxis(name, state);
    }
    static float GetAxis(std::string_view name) { return InputSettings::GetAxis(name); }
    static void BindAction(std::string_view name, EActionEvent event, const Action& handler) {
        InputSettings::BindAction(name, event, handler);
    }
    static void UnbindAction(std::string_view name, EActionEvent event, const Action& handler) {
        InputSettings::UnbindAction(name, event, handler);
    }
    static void BindActionAxis(std::string_view name, EAxisState state, const Action& handler) {
        InputSettings::BindActionAxis(name, state, handler);
    }
    static void UnbindActionAxis(std::string_view name, EAxisState state, const Action& handler) {
        InputSettings::UnbindActionAxis(name, state, handler);
    }
    static void BindAxis(std::string_view name, const BasicAction<float>& handler) {
        InputSettings::BindAxis(name, handler);
    }
    static void UnbindAxis(std::string_view name, const BasicAction<float>& handler) {
        InputSettings::UnbindAxis(name, handler);
    }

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
    // Binds the handlers of the actions to their Down events.
    void BindActions() const;
    // Move and look back to 0, run and zoom released.
    static void ResetPublished();

    engine::Input* m_engineInput = nullptr;  // the runtime's input service
    engine::Ref<engine::SceneObject> m_menu;
    bool m_dead = false;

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
