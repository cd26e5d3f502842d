// EnableWindow: the main menu's buttons (play, settings, the control-layout
// window, back, the warning pop-up) and the way back to the menu. Scene 0 is
// the main menu, scene 1 the game level; loads take effect at the end of the
// frame and replace the whole scene.
#pragma once

#include "engine/core/scene_object.h"

class EnableWindow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> settingPanel;
    engine::Ref<engine::SceneObject> Warning;
    engine::Ref<engine::SceneObject> Canvaswin;  // the control-layout window

    void Setting();
    void custom();
    void Play();
    void Backbutton();
    // Closes the control-layout window and shows the settings panel again.
    void SettingBack();
    void WarningPopUP();
    void Menu();

    static void Describe(engine::ClassBuilder<EnableWindow>& c);
};
