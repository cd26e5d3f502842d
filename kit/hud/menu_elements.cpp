/*
 * Connects the pause menu's controls to the settings store and its buttons to the pause control
 * and the runtime. Data runs both ways: Enabled copies the stored values into the controls, and
 * the Set operations write a changed control back to GameSettings. Created registers the static
 * SetActive with PauseControl, which can then show or hide the menu without knowing this class;
 * Destroyed withdraws it. The menu keeps no copy of a setting, so the store remains the one place
 * to read it from.
 */
#include "kit/hud/menu_elements.h"

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "kit/input/pause_control.h"
#include "kit/settings/game_settings.h"

namespace Tarrow {

namespace {

// The two overloads let ShowStoredSettings treat toggles and sliders alike, and a control that is
// not set is passed over.
void Show(engine::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

void Show(engine::Slider* slider, float value) {
    if (slider) slider->SetValue(value);
}

}  // namespace

// Drops the process-wide instance on a reset, so that Instance() does not carry over a menu from
// before it.
const bool MenuElements::s_resetRegistered = engine::ProcessState::OnReset([] { s_instance.Reset(); });

void MenuElements::Describe(engine::ClassBuilder<MenuElements>& c) {
    c.Name("Tarrow.MenuElements");
    c.Field("lookSens", &MenuElements::lookSens)
        .Field("masterVol", &MenuElements::masterVol)
        .Field("musicVol", &MenuElements::musicVol)
        .Field("SFXVol", &MenuElements::SFXVol)
        .Field("voiceVol", &MenuElements::voiceVol)
        .Field("showHud", &MenuElements::showHud)
        .Field("showCrosshair", &MenuElements::showCrosshair)
        .Field("invLookX", &MenuElements::invLookX)
        .Field("invLookY", &MenuElements::invLookY)
        .Field("firstPanel", &MenuElements::firstPanel)
        .Field("gameplayPanel", &MenuElements::gameplayPanel)
        .Field("audioPanel", &MenuElements::audioPanel);
    // Scene bindings refer to these operations by their strings, so renaming a method is harmless
    // while changing its string breaks the binding.
    c.Event("SetHudIsOn", &MenuElements::SetHudIsOn)
        .Event("SetCrosshairIsOn", &MenuElements::SetCrosshairIsOn)
        .Event("SetInvLookXIsOn", &MenuElements::SetInvLookXIsOn)
        .Event("SetInvLookYIsOn", &MenuElements::SetInvLookYIsOn)
        .Event("SetLookSens", &MenuElements::SetLookSens)
        .Event("SetMasterVolume", &MenuElements::SetMasterVolume)
        .Event("SetMusicVolume", &MenuElements::SetMusicVolume)
        .Event("SetSFXVolume", &MenuElements::SetSFXVolume)
        .Event("SetVoiceVolume", &MenuElements::SetVoiceVolume);
    c.Operation("UnPause", &MenuElements::UnPause)
        .Operation("QuitGame", &MenuElements::QuitGame)
        .Operation("StartReloadScene", &MenuElements::StartReloadScene);
}
ENGINE_REGISTER_CLASS(MenuElements);

void MenuElements::SetActive(bool value) {
    // The cursor is switched before the instance is looked up, so it follows the pause state even
    // when there is no menu to show.
    if (value)
        PauseControl::UnblockCursor();
    else
        PauseControl::BlockCursor();
    if (MenuElements* menu = s_instance.Get()) menu->GetObject().SetActive(value);
}

void MenuElements::Created() {
    s_instance = this;
    // The newest menu wins: both the instance and the PauseControl entry are overwritten without
    // asking whether another menu holds them.
    PauseControl::setMenuActive = &MenuElements::SetActive;
}

void MenuElements::Destroyed() {
    // A menu of the next scene may have taken over already.
    if (s_instance.Get() != this) return;
    s_instance.Reset();
    PauseControl::setMenuActive = nullptr;
}

void MenuElements::Started() {
    // Exactly one panel is picked for hiding. Audio hides the gameplay panel; any other value, the
    // default Gameplay included, hides the audio panel.
    engine::SceneObject* hidden = firstPanel == EFirstPanel::Audio ? gameplayPanel.Get() : audioPanel.Get();
    if (hidden) hidden->SetActive(false);
}

void MenuElements::Enabled() {
    // Done at each enabling and not once in Started, so settings changed while the menu was hidden
    // show up when it opens again.
    ShowStoredSettings();
}

void MenuElements::ShowStoredSettings() const {
    Show(showHud.Get(), GameSettings::ShowHud());
    Show(showCrosshair.Get(), GameSettings::ShowCrosshair());
    Show(invLookX.Get(), GameSettings::InvertLookX());
    Show(invLookY.Get(), GameSettings::InvertLookY());
    Show(lookSens.Get(), GameSettings::LookSensitivity());
    Show(masterVol.Get(), GameSettings::MasterVolume());
    Show(musicVol.Get(), GameSettings::MusicVolume());
    Show(SFXVol.Get(), GameSettings::SFXVolume());
    Show(voiceVol.Get(), GameSettings::VoiceVolume());
}

// This setter and those after it pass the value on as it comes, with no range check of their own.
void MenuElements::SetHudIsOn(bool value) {
    GameSettings::SetShowHud(value);
}

void MenuElements::SetCrosshairIsOn(bool value) {
    GameSettings::SetShowCrosshair(value);
}

void MenuElements::SetInvLookXIsOn(bool value) {
    GameSettings::SetInvertLookX(value);
}

void MenuElements::SetInvLookYIsOn(bool value) {
    GameSettings::SetInvertLookY(value);
}

void MenuElements::SetLookSens(float value) {
    GameSettings::SetLookSensitivity(value);
}

void MenuElements::SetMasterVolume(float value) {
    GameSettings::SetMasterVolume(value);
}

void MenuElements::SetMusicVolume(float value) {
    GameSettings::SetMusicVolume(value);
}

void MenuElements::SetSFXVolume(float value) {
    GameSettings::SetSFXVolume(value);
}

void MenuElements::SetVoiceVolume(float value) {
    GameSettings::SetVoiceVolume(value);
}

void MenuElements::UnPause() {
    // Pause is a toggle, so calling it from the menu of a paused game resumes play.
    PauseControl::Pause();
}

void MenuElements::QuitGame() {
    GetRuntime().RequestQuit();
}

void MenuElements::StartReloadScene() {
    // A level restarted from the pause would otherwise start frozen.
    GetRuntime().GetTime().timeScale = 1;
    // The target is a fixed scene name and not the running scene, so the button leads there from
    // wherever the menu is used.
    GetRuntime().LoadScene(kRestartScene);
}

}  // namespace Tarrow
