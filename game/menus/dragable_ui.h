// dragable_UI: a control in the menu's control-layout window that follows
// the pointer while it is held, and the class-wide layout table that the
// game level reads to place its own controls.
//
// Every frame each component copies the world positions of the window's nine
// controls into `myposition` (slot order: Beg, Fire, Down, Up, Scope, Bomb,
// Healthbar, Joystick, Inventory), so the table tracks the window for as long
// as it runs and keeps the last positions once the menu scene is left.
// SaveButtonCheck only switches the table's use on; it is not a snapshot.
// The table and the flag live for the whole run (scene loads keep them) and
// start empty with every new process state.
#pragma once

#include <array>

#include "engine/core/scene_object.h"
#include "engine/math/types.h"

class dragable_UI : public engine::Component {
public:
    static constexpr int kSlotCount = 9;
    // Screen pixels (z 0) for controls on a screen-space canvas.
    static std::array<engine::Vec3, kSlotCount> myposition;
    // The save button was pressed at least once this run; never cleared.
    static bool SaveBtnpressed;

    engine::Ref<engine::SceneObject> Beg;
    engine::Ref<engine::SceneObject> Fire;
    engine::Ref<engine::SceneObject> Down;
    engine::Ref<engine::SceneObject> Up;
    engine::Ref<engine::SceneObject> Scope;
    engine::Ref<engine::SceneObject> Bomb;
    engine::Ref<engine::SceneObject> Healthbar;
    engine::Ref<engine::SceneObject> Joystick;
    bool drag = false;  // this component's own object is held
    engine::Ref<engine::SceneObject> Inventory;

    // Pointer down / up on the control that carries this component.
    void OnButtonDown();
    void OnButtonUp();
    // The window's save button.
    void SaveButtonCheck();

    void Frame() override;

    static void Describe(engine::ClassBuilder<dragable_UI>& c);
};
