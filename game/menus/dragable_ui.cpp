/*
 * Moves the held control to the pointer and publishes the layout through static members, which is
 * how the positions outlive the components that wrote them. The pointer operations only set a
 * per-component flag; Frame does the moving and then refreshes the shared table. MyPosition reads
 * that table by index and does nothing until the save flag is set.
 */
#include "game/menus/dragable_ui.h"

#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

ENGINE_REGISTER_CLASS(dragable_UI);

std::array<engine::Vec3, dragable_UI::kSlotCount> dragable_UI::myposition{};
bool dragable_UI::SaveBtnpressed = false;

namespace {
// A fresh process state is an application start: empty table, no save.
[[maybe_unused]] const bool g_reset = engine::ProcessState::OnReset([] {
    dragable_UI::myposition.fill(engine::Vec3(0));
    dragable_UI::SaveBtnpressed = false;
});
}  // namespace

void dragable_UI::Describe(engine::ClassBuilder<dragable_UI>& c) {
    c.Field("Beg", &dragable_UI::Beg);
    c.Field("Fire", &dragable_UI::Fire);
    c.Field("Down", &dragable_UI::Down);
    c.Field("Up", &dragable_UI::Up);
    c.Field("Scope", &dragable_UI::Scope);
    c.Field("Bomb", &dragable_UI::Bomb);
    c.Field("Healthbar", &dragable_UI::Healthbar);
    c.Field("Joystick", &dragable_UI::Joystick);
    c.Field("drag", &dragable_UI::drag);
    c.Field("Inventory", &dragable_UI::Inventory);
    c.Operation("OnButtonDown", &dragable_UI::OnButtonDown);
    c.Operation("OnButtonUp", &dragable_UI::OnButtonUp);
    c.Operation("SaveButtonCheck", &dragable_UI::SaveButtonCheck);
}

void dragable_UI::OnButtonDown() {
    drag = true;
}

void dragable_UI::OnButtonUp() {
    drag = false;
}

void dragable_UI::SaveButtonCheck() {
    SaveBtnpressed = true;
}

void dragable_UI::Frame() {
    // Moving comes before the copy below, so the table already holds this frame's position of the
    // dragged control.
    if (drag) {
        // The pivot jumps to the pointer: the grab offset is not kept.
        const engine::Vec2 p = GetRuntime().GetService<engine::Input>().PointerPosition();
        GetTransform().SetPosition({p.x, p.y, 0});
    }
    // The order is a contract with MyPosition, which reads by number: Bomb is 5, Healthbar 6,
    // Inventory 8. Reordering here would swap controls in the level.
    const engine::Ref<engine::SceneObject>* controls[kSlotCount] = {
        &Beg, &Fire, &Down, &Up, &Scope, &Bomb, &Healthbar, &Joystick, &Inventory};
    // Each reference is followed without a check, so all nine must be linked on every component of
    // this class.
    for (int i = 0; i < kSlotCount; ++i) myposition[i] = (*controls[i])->GetTransform().Position();
}
