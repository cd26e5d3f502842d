/*
 * Switches a tab's panels and derives the button colour from the panel's state instead of storing
 * it. The operations therefore never touch the colour, and a panel opened or closed by other code
 * is coloured correctly too.
 */
#include "game/menus/setting_btn_on_nd_off.h"

#include "engine/core/runtime.h"
#include "engine/ui/image.h"

ENGINE_REGISTER_CLASS(SettingBtnOnNdOff);

void SettingBtnOnNdOff::Describe(engine::ClassBuilder<SettingBtnOnNdOff>& c) {
    c.Field("button", &SettingBtnOnNdOff::button);
    c.Field("MyPanel", &SettingBtnOnNdOff::MyPanel);
    c.Field("controlpanel", &SettingBtnOnNdOff::controlpanel);
    c.Field("mycolor", &SettingBtnOnNdOff::mycolor);
    c.Field("preColor", &SettingBtnOnNdOff::preColor);
    c.Operation("pressed", &SettingBtnOnNdOff::pressed);
    c.Operation("Unpressed", &SettingBtnOnNdOff::Unpressed);
    c.Operation("ControlButtonCheck", &SettingBtnOnNdOff::ControlButtonCheck);
}

void SettingBtnOnNdOff::pressed() {
    MyPanel->SetActive(true);
}

void SettingBtnOnNdOff::Unpressed() {
    MyPanel->SetActive(false);
}

void SettingBtnOnNdOff::ControlButtonCheck() {
    if (controlpanel->ActiveSelf()) controlpanel->SetActive(false);
}

void SettingBtnOnNdOff::Frame() {
    // The image is looked up again each frame on the button's object, which has to carry one.
    engine::Image& image = engine::Require(button->GetComponent<engine::Image>(), "Image on the tab button");
    // For example, after pressed() the next run of Frame picks mycolor, and after Unpressed() it
    // picks preColor.
    image.color = MyPanel->ActiveSelf() ? mycolor : preColor;
}
