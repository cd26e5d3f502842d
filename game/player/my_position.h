// MyPosition: puts the level's on-screen controls where the player left them
// in the menu's control-layout window (dragable_UI's class-wide table), once
// the window's save button has been pressed during the run. It applies the
// table every frame, so the saved layout wins over anything else that moves
// these controls. The table's bomb slot has no control here.
#pragma once

#include "engine/core/scene_object.h"

class MyPosition : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Beg;
    engine::Ref<engine::SceneObject> Fire;
    engine::Ref<engine::SceneObject> Down;
    engine::Ref<engine::SceneObject> Up;
    engine::Ref<engine::SceneObject> Scope;
    engine::Ref<engine::SceneObject> Healthbar;
    engine::Ref<engine::SceneObject> Joystick;
    engine::Ref<engine::SceneObject> Inventory;
    bool drag = false;                             // read by no step
    engine::Ref<engine::SceneObject> BGChangePos;  // read by no step

    void Frame() override;

    static void Describe(engine::ClassBuilder<MyPosition>& c);
};
