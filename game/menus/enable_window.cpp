/*
 * Maps menu buttons to two kinds of action: switching panels on or off, and loading a scene by
 * number. It keeps no state of its own, so what is open is recorded only in the panels' active
 * flags. Each operation touches just the panels it names and leaves the others as they were.
 */
#include "game/menus/enable_window.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(EnableWindow);

namespace {
// These indices must match the scene order that LoadScene uses.
constexpr int kMainMenuScene = 0;
constexpr int kLevelScene = 1;
}  // namespace

void EnableWindow::Describe(engine::ClassBuilder<EnableWindow>& c) {
    c.Field("settingPanel", &EnableWindow::settingPanel);
    c.Field("Warning", &EnableWindow::Warning);
    c.Field("Canvaswin", &EnableWindow::Canvaswin);
    c.Operation("Setting", &EnableWindow::Setting);
    c.Operation("custom", &EnableWindow::custom);
    c.Operation("Play", &EnableWindow::Play);
    c.Operation("Backbutton", &EnableWindow::Backbutton);
    c.Operation("SettingBack", &EnableWindow::SettingBack);
    c.Operation("WarningPopUP", &EnableWindow::WarningPopUP);
    c.Operation("Menu", &EnableWindow::Menu);
}

void EnableWindow::Setting() {
    settingPanel->SetActive(true);
}

// The settings panel is not hidden here, so it stays active behind or beside the window.
void EnableWindow::custom() {
    Canvaswin->SetActive(true);
}

void EnableWindow::Play() {
    GetRuntime().LoadScene(kLevelScene);
}

void EnableWindow::Backbutton() {
    settingPanel->SetActive(false);
}

void EnableWindow::SettingBack() {
    Canvaswin->SetActive(false);
    settingPanel->SetActive(true);
}

// Despite the name, this only hides the warning; nothing in this class shows it.
void EnableWindow::WarningPopUP() {
    Warning->SetActive(false);
}

void EnableWindow::Menu() {
    GetRuntime().LoadScene(kMainMenuScene);
}
