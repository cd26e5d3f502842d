/*
 * Turns player input into published values and weapon orders, one input update at a time. Created
 * finds the input service, builds the HUD and menu and binds the action handlers; Started then
 * blocks the cursor and hides the menu. The engine hook that updateType names runs InputUpdate,
 * which polls fire, zoom, run and pause itself and leaves the other actions to handlers run by the
 * database. The published values are static and outlive the component, so they go back to zero
 * when it is disabled, when the player dies and on a process reset.
 */
#include "kit/weaponview/tarrow_input_manager.h"

#include <array>
#include <utility>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "kit/input/input_settings.h"
#include "kit/input/pause_control.h"
#include "kit/movement/first_person_controller.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"
#include "kit/utils/shared_instance.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/weapon_orders.h"

namespace Tarrow {

namespace {

// The pointer is left alone this long after a scene load, while the window
// that shows it may still be taking the focus.
constexpr double kPointerLockDelay = 0.1;

// The index in this array is the slot sent with the order: Digit1 is slot 0 and Digit9 slot 8.
constexpr std::array<engine::Key, 9> kSlotKeys{engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3,
                                               engine::Key::Digit4, engine::Key::Digit5, engine::Key::Digit6,
                                               engine::Key::Digit7, engine::Key::Digit8, engine::Key::Digit9};

// The handlers bound to the actions' Down events. They are made once for the
// process and reach the scene through the running runtime, so that the
// input manager of a reloaded scene binds the very same handlers again
// (which the database does not add twice) and none of them outlives what
// it calls.
struct Binding {
    // A pointer to the record's field, not a name, so one shared table serves every manager: each
    // binds whatever name its own record holds.
    std::string TarrowInputManager::Actions::*action;
    Action handler;
};

// Looks the controller up at each call, since the one present at binding may be gone; without a
// runtime or a controller the action does nothing.
Action ControllerHandler(void (FirstPersonController::*op)()) {
    return Action([op] {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (FirstPersonController* c =
                runtime ? SharedInstance<FirstPersonController>::Find(*runtime) : nullptr)
            (c->*op)();
    });
}

// Reads WeaponOrders::send when the action fires, so a receiver put there after binding still gets
// the order. The slot is 0 because these orders carry none.
Action WeaponsHandler(EWeaponOrder order) {
    return Action([order] {
        if (engine::Runtime* runtime = engine::Runtime::Current()) WeaponOrders::send(*runtime, order, 0);
    });
}

const std::array<Binding, 12>& Bindings() {
    using A = TarrowInputManager::Actions;
    // A function-local static, filled on the first call, so each later call hands out the same
    // Action objects. Fire, zoom, run and pause have no entry because InputUpdate polls them.
    static const std::array<Binding, 12> bindings{{
        {&A::jump, ControllerHandler(&FirstPersonController::Jump)},
        {&A::crouch, ControllerHandler(&FirstPersonController::Crouch)},
        {&A::use, Action([] { PlayerCamera::UseItem(); })},
        {&A::reloadWeapon, WeaponsHandler(EWeaponOrder::Reload)},
        {&A::nextFiremode, WeaponsHandler(EWeaponOrder::SwitchFiremode)},
        {&A::nextAmmotype, WeaponsHandler(EWeaponOrder::SwitchAmmotype)},
        {&A::toSubweapon, WeaponsHandler(EWeaponOrder::ToSubWeapon)},
        {&A::dropWeapon, WeaponsHandler(EWeaponOrder::Drop)},
        {&A::prevWeapon, WeaponsHandler(EWeaponOrder::SelectPrevious)},
        {&A::nextWeapon, WeaponsHandler(EWeaponOrder::SelectNext)},
        {&A::blockCursor, Action(&PauseControl::BlockCursor)},
        {&A::unblockCursor, Action(&PauseControl::UnblockCursor)},
    }};
    return bindings;
}

}  // namespace

void TarrowInputManager::UIPrefabs::Describe(engine::RecordBuilder<UIPrefabs>& r) {
    r.Name("UIPrefabs");
    r.Field("hudElements", &UIPrefabs::hudElements).Field("menuElements", &UIPrefabs::menuElements);
}

void TarrowInputManager::Axes::Describe(engine::RecordBuilder<Axes>& r) {
    r.Name("Axes");
    r.Field("moveX", &Axes::moveX)
        .Field("moveY", &Axes::moveY)
        .Field("lookX", &Axes::lookX)
        .Field("lookY", &Axes::lookY);
}

void TarrowInputManager::Actions::Describe(engine::RecordBuilder<Actions>& r) {
    r.Name("Actions");
    r.Field("fire", &Actions::fire)
        .Field("zoom", &Actions::zoom)
        .Field("run", &Actions::run)
        .Field("jump", &Actions::jump)
        .Field("crouch", &Actions::crouch)
        .Field("use", &Actions::use)
        .Field("reloadWeapon", &Actions::reloadWeapon)
        .Field("nextFiremode", &Actions::nextFiremode)
        .Field("nextAmmotype", &Actions::nextAmmotype)
        .Field("toSubweapon", &Actions::toSubweapon)
        .Field("dropWeapon", &Actions::dropWeapon)
        .Field("prevWeapon", &Actions::prevWeapon)
        .Field("nextWeapon", &Actions::nextWeapon)
        .Field("pause", &Actions::pause)
        .Field("blockCursor", &Actions::blockCursor)
        .Field("unblockCursor", &Actions::unblockCursor);
}

void TarrowInputManager::Describe(engine::ClassBuilder<TarrowInputManager>& c) {
    c.Field("updateType", &TarrowInputManager::updateType)
        .Field("m_UIPrefabs", &TarrowInputManager::m_UIPrefabs)
        .Field("axes", &TarrowInputManager::axes)
        .Field("actions", &TarrowInputManager::actions)
        .Operation("Pause", &TarrowInputManager::Pause)
        .Operation("BlockCursor", &TarrowInputManager::BlockCursor)
        .Operation("UnblockCursor", &TarrowInputManager::UnblockCursor)
        .Operation("PlayerDie", &TarrowInputManager::PlayerDie);
}
ENGINE_REGISTER_CLASS(TarrowInputManager);

// A fresh process state starts with nothing held.
const bool TarrowInputManager::s_resetRegistered = engine::ProcessState::OnReset([] { ResetPublished(); });

void TarrowInputManager::ResetPublished() {
    s_moveHorizontal = s_moveVertical = s_lookHorizontal = s_lookVertical = 0;
    s_runAction = s_zoomAction = s_zoomActionDown = s_zoomActionUp = false;
}

void TarrowInputManager::Created() {
    PauseControl::ClearPause();
    SettingsLinks::isPaused = &PauseControl::GameIsPaused;
    m_engineInput = GetRuntime().FindService<engine::Input>();
    if (!m_engineInput)
        GetRuntime().GetLog().Error("TarrowInputManager has no input to read in: " + GetObject().Name());
    CreateUi();
    BindActions();
    engine::Time& time = GetRuntime().GetTime();
    // A pause holds the time scale at 0, so a scene loaded out of a paused game would start frozen
    // without this.
    if (time.timeScale != 1) time.timeScale = 1;
}

// A missing template is skipped. Only the menu's copy is kept, for Started to hide and MenuObject
// to hand out.
void TarrowInputManager::CreateUi() {
    engine::Runtime& runtime = GetRuntime();
    if (const engine::SceneObject* hud = m_UIPrefabs.hudElements.Get()) runtime.Copy(*hud);
    if (const engine::SceneObject* menu = m_UIPrefabs.menuElements.Get()) m_menu = runtime.Copy(*menu);
    if (!runtime.FindComponent<engine::EventSystem>())
        runtime.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
}

void TarrowInputManager::BindActions() const {
    for (const Binding& b : Bindings())
        InputSettings::BindAction(actions.*b.action, EActionEvent::Down, b.handler);
}

void TarrowInputManager::Started() {
    GameSettings::UpdateMixerVolumes();
    BlockCursor();
    if (engine::SceneObject* menu = m_menu.Get()) menu->SetActive(false);
}

void TarrowInputManager::Disabled() {
    ResetPublished();
}

void TarrowInputManager::Destroyed() {
    // Cleared only while it still holds this function, so another provider put there in the
    // meantime stays.
    if (SettingsLinks::isPaused == &PauseControl::GameIsPaused) SettingsLinks::isPaused = nullptr;
}

// The three hooks test updateType at each call, so a given setting lets at most one of them run
// the update; OFF matches none.
void TarrowInputManager::Frame() {
    if (updateType == EUpdateType::EveryFrame) InputUpdate();
}

void TarrowInputManager::LateFrame() {
    if (updateType == EUpdateType::LateFrame) InputUpdate();
}

void TarrowInputManager::PhysicsStep() {
    if (updateType == EUpdateType::PhysicsStep) InputUpdate();
}

// The order matters. The pause state is tested right after the pause action, so an update that
// pauses stops there and one that resumes goes on at once. Handlers run before the pointer lock,
// so past the load delay a cursor blocked by its handler is locked in the same update. The
// published values are written after the handlers, so a handler that reads them sees those of the
// update before.
void TarrowInputManager::InputUpdate() {
    if (m_dead || !m_engineInput) return;
    // The pause action is read while paused too: it is the way back.
    if (InputSettings::GetAction(actions.pause, EActionEvent::Down)) Pause();
    if (PauseControl::GameIsPaused()) return;
    InputSettings::RunActions();
    InputSettings::RunActionAxis();
    InputSettings::RunAxis();
    if (GetRuntime().GetTime().SinceSceneLoad() > kPointerLockDelay) PauseControl::LockBlockedPointer();
    ReadAxes();
    s_runAction = InputSettings::GetAction(actions.run, EActionEvent::Press);
    s_zoomAction = InputSettings::GetAction(actions.zoom, EActionEvent::Press);
    s_zoomActionDown = InputSettings::GetAction(actions.zoom, EActionEvent::Down);
    s_zoomActionUp = InputSettings::GetAction(actions.zoom, EActionEvent::Up);
    DispatchFire();
    SelectByDigitKeys();
}

void TarrowInputManager::ReadAxes() {
    s_moveHorizontal = InputSettings::GetAxis(axes.moveX);
    s_moveVertical = InputSettings::GetAxis(axes.moveY);
    s_lookHorizontal = InputSettings::GetAxis(axes.lookX) * GameSettings::GetLookSensitivityByInvert_X();
    s_lookVertical = InputSettings::GetAxis(axes.lookY) * GameSettings::GetLookSensitivityByInvert_Y();
}

// Sends an order in each full update, not only on a change: Fire while the action is active and
// the player is not running, Reset otherwise. Starting to run with fire held therefore resets the
// weapon.
void TarrowInputManager::DispatchFire() {
    const bool fire =
        InputSettings::GetAction(actions.fire, EActionEvent::Press) && !FirstPersonController::isRunning;
    WeaponOrders::send(GetRuntime(), fire ? EWeaponOrder::Fire : EWeaponOrder::Reset, 0);
}

// Stops at the first digit that went down, lowest first: 3 and 5 in one update select slot 2 only.
void TarrowInputManager::SelectByDigitKeys() {
    for (size_t slot = 0; slot < kSlotKeys.size(); ++slot) {
        if (!m_engineInput->KeyWentDown(kSlotKeys[slot])) continue;
        WeaponOrders::send(GetRuntime(), EWeaponOrder::SelectByIndex, static_cast<int>(slot));
        return;
    }
}

void TarrowInputManager::Pause() {
    PauseControl::Pause();
}

void TarrowInputManager::BlockCursor() {
    PauseControl::BlockCursor();
}

void TarrowInputManager::UnblockCursor() {
    PauseControl::UnblockCursor();
}

// Nothing here sets m_dead back, so this manager takes no more input. The values are reset because
// InputUpdate no longer writes them, and a held move or run would otherwise stay published.
void TarrowInputManager::PlayerDie() {
    PauseControl::PlayerDie();
    m_dead = true;
    ResetPublished();
}

}  // namespace Tarrow
