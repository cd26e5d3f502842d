#include "kit/weaponview/tarrow_input_manager.h"

#include <array>

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "kit/health/player_character.h"
#include "kit/movement/first_person_controller.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"
#include "kit/utils/shared_instance.h"
#include "kit/hud/hud_elements.h"
#include "kit/weaponview/player_camera.h"
#include "kit/weaponview/weapon_orders.h"

namespace Tarrow {

namespace {

// The pointer is left alone this long after a scene load, while the window
// that shows it may still be taking the focus.
constexpr double kPointerLockDelay = 0.1;

constexpr std::array<engine::Key, 9> kSlotKeys{engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3,
                                               engine::Key::Digit4, engine::Key::Digit5, engine::Key::Digit6,
                                               engine::Key::Digit7, engine::Key::Digit8, engine::Key::Digit9};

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

// A fresh process state starts unpaused, with nothing held.
const bool TarrowInputManager::s_resetRegistered = engine::ProcessState::OnReset([] {
    s_cursorIsBlocked = s_gameIsPaused = false;
    ResetPublished();
});

void TarrowInputManager::ResetPublished() {
    s_moveHorizontal = s_moveVertical = s_lookHorizontal = s_lookVertical = 0;
    s_runAction = s_zoomAction = s_zoomActionDown = s_zoomActionUp = false;
}

void TarrowInputManager::Created() {
    s_gameIsPaused = false;
    SettingsLinks::isPaused = [] { return s_gameIsPaused; };
    m_engineInput = GetRuntime().FindService<engine::Input>();
    if (m_engineInput) {
        m_input = std::make_unique<DesktopRigInput>(*m_engineInput, GetRuntime().GetLog());
    } else {
        GetRuntime().GetLog().Error("TarrowInputManager has no input to read in: " + GetObject().Name());
    }
    CreateUi();
    BindActions();
    engine::Time& time = GetRuntime().GetTime();
    if (time.timeScale != 1) time.timeScale = 1;
}

void TarrowInputManager::CreateUi() {
    engine::Runtime& runtime = GetRuntime();
    if (const engine::SceneObject* hud = m_UIPrefabs.hudElements.Get()) runtime.Copy(*hud);
    if (const engine::SceneObject* menu = m_UIPrefabs.menuElements.Get()) m_menu = runtime.Copy(*menu);
}

void TarrowInputManager::BindActions() {
    if (!m_input) return;
    engine::Runtime& runtime = GetRuntime();
    const auto controller = [&runtime](void (FirstPersonController::*op)()) {
        return [&runtime, op] {
            if (FirstPersonController* c = SharedInstance<FirstPersonController>::Find(runtime)) (c->*op)();
        };
    };
    const auto weapons = [&runtime](EWeaponOrder order) {
        return [&runtime, order] { WeaponOrders::send(runtime, order, 0); };
    };
    m_input->BindActionDown(actions.jump, controller(&FirstPersonController::Jump));
    m_input->BindActionDown(actions.crouch, controller(&FirstPersonController::Crouch));
    m_input->BindActionDown(actions.use, [] { PlayerCamera::UseItem(); });
    m_input->BindActionDown(actions.reloadWeapon, weapons(EWeaponOrder::Reload));
    m_input->BindActionDown(actions.nextFiremode, weapons(EWeaponOrder::SwitchFiremode));
    m_input->BindActionDown(actions.nextAmmotype, weapons(EWeaponOrder::SwitchAmmotype));
    m_input->BindActionDown(actions.toSubweapon, weapons(EWeaponOrder::ToSubWeapon));
    m_input->BindActionDown(actions.dropWeapon, weapons(EWeaponOrder::Drop));
    m_input->BindActionDown(actions.prevWeapon, weapons(EWeaponOrder::SelectPrevious));
    m_input->BindActionDown(actions.nextWeapon, weapons(EWeaponOrder::SelectNext));
    m_input->BindActionDown(actions.blockCursor, [this] { BlockCursor(); });
    m_input->BindActionDown(actions.unblockCursor, [this] { UnblockCursor(); });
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
    SettingsLinks::isPaused = nullptr;
}

void TarrowInputManager::Frame() {
    if (updateType == EUpdateType::EveryFrame) InputUpdate();
}

void TarrowInputManager::LateFrame() {
    if (updateType == EUpdateType::LateFrame) InputUpdate();
}

void TarrowInputManager::PhysicsStep() {
    if (updateType == EUpdateType::PhysicsStep) InputUpdate();
}

void TarrowInputManager::InputUpdate() {
    if (m_dead || !m_input) return;
    // The pause action is read while paused too: it is the way back.
    if (m_input->GetAction(actions.pause, EActionEvent::Down)) Pause();
    if (s_gameIsPaused) return;
    m_input->RunHandlers();
    if (s_cursorIsBlocked && GetRuntime().GetTime().SinceSceneLoad() > kPointerLockDelay) {
        m_engineInput->SetPointerLock(engine::PointerLock::Locked);
        m_engineInput->SetPointerVisible(false);
    }
    ReadAxes();
    s_runAction = m_input->GetAction(actions.run, EActionEvent::Press);
    s_zoomAction = m_input->GetAction(actions.zoom, EActionEvent::Press);
    s_zoomActionDown = m_input->GetAction(actions.zoom, EActionEvent::Down);
    s_zoomActionUp = m_input->GetAction(actions.zoom, EActionEvent::Up);
    DispatchFire();
    SelectByDigitKeys();
}

void TarrowInputManager::ReadAxes() {
    s_moveHorizontal = m_input->GetAxis(axes.moveX);
    s_moveVertical = m_input->GetAxis(axes.moveY);
    s_lookHorizontal = m_input->GetAxis(axes.lookX) * GameSettings::GetLookSensitivityByInvert_X();
    s_lookVertical = m_input->GetAxis(axes.lookY) * GameSettings::GetLookSensitivityByInvert_Y();
}

void TarrowInputManager::DispatchFire() {
    const bool fire =
        m_input->GetAction(actions.fire, EActionEvent::Press) && !FirstPersonController::isRunning;
    WeaponOrders::send(GetRuntime(), fire ? EWeaponOrder::Fire : EWeaponOrder::Reset, 0);
}

void TarrowInputManager::SelectByDigitKeys() {
    for (size_t slot = 0; slot < kSlotKeys.size(); ++slot) {
        if (!m_engineInput->KeyWentDown(kSlotKeys[slot])) continue;
        WeaponOrders::send(GetRuntime(), EWeaponOrder::SelectByIndex, static_cast<int>(slot));
        return;
    }
}

void TarrowInputManager::Pause() {
    // The dead stay where they are.
    if (const PlayerCharacter* player = PlayerCharacter::Instance(); player && !player->isAlive()) return;
    s_gameIsPaused = !s_gameIsPaused;
    GetRuntime().GetTime().timeScale = s_gameIsPaused ? 0.0f : 1.0f;
    if (engine::SceneObject* menu = m_menu.Get()) menu->SetActive(s_gameIsPaused);
    if (GameSettings::ShowHud()) HudElements::SetActive(!s_gameIsPaused);
}

void TarrowInputManager::BlockCursor() {
    s_cursorIsBlocked = true;
}

void TarrowInputManager::UnblockCursor() {
    s_cursorIsBlocked = false;
    if (!m_engineInput) return;
    m_engineInput->SetPointerLock(engine::PointerLock::None);
    m_engineInput->SetPointerVisible(true);
}

void TarrowInputManager::PlayerDie() {
    UnblockCursor();
    if (engine::SceneObject* menu = m_menu.Get()) menu->SetActive(true);
    m_dead = true;
    ResetPublished();
}

}  // namespace Tarrow
