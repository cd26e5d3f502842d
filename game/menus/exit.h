// Exit: the exit confirmation pop-up, and the level's way back to the main
// menu. QuitButton returns to the menu (scene 0) and leaves the application
// running; only YesButton quits.
#pragma once

#include "engine/core/scene_object.h"

class Exit : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Exitpopup;
    engine::Ref<engine::SceneObject> Canvas;  // read by no operation

    void QuitButton();
    void ExitButton();
    void YesButton();
    void CancleButton();

    static void Describe(engine::ClassBuilder<Exit>& c);
};
