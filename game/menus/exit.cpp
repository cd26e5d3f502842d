/*
 * Shows and hides the exit pop-up and carries out the two ways of leaving, a scene load or a quit
 * request.
 */
#include "game/menus/exit.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(Exit);

void Exit::Describe(engine::ClassBuilder<Exit>& c) {
    c.Field("Exitpopup", &Exit::Exitpopup);
    c.Field("Canvas", &Exit::Canvas);
    c.Operation("QuitButton", &Exit::QuitButton);
    c.Operation("ExitButton", &Exit::ExitButton);
    c.Operation("YesButton", &Exit::YesButton);
    c.Operation("CancleButton", &Exit::CancleButton);
}

// Scene 0 is the same index that EnableWindow uses for the main menu.
void Exit::QuitButton() {
    GetRuntime().LoadScene(0);
}

void Exit::ExitButton() {
    Exitpopup->SetActive(true);
}

void Exit::YesButton() {
    GetRuntime().RequestQuit();
}

void Exit::CancleButton() {
    Exitpopup->SetActive(false);
}
