// SettingBtnOnNdOff: a settings tab. Its operations open and close the tab's
// own panel and close the controls panel; every frame it colours the tab
// button's image by whether its panel is switched on (the panel's own flag,
// so a panel under a hidden parent still counts as open). Writing the colour
// every frame overrides any other tint of that image.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/math/types.h"
#include "engine/ui/button.h"

class SettingBtnOnNdOff : public engine::Component {
public:
    engine::Ref<engine::Button> button;  // its object carries the image that is coloured
    engine::Ref<engine::SceneObject> MyPanel;
    engine::Ref<engine::SceneObject> controlpanel;
    engine::Color mycolor;   // while MyPanel is open
    engine::Color preColor;  // while MyPanel is closed

    void pressed();
    void Unpressed();
    // Closes the controls panel if it is open; never opens it.
    void ControlButtonCheck();

    void Frame() override;

    static void Describe(engine::ClassBuilder<SettingBtnOnNdOff>& c);
};
