// SavedLayoutKeeper: keeps the control layout saved in the menu's layout
// window where the player put it when the screen changes size (a window
// dragged bigger, a phone turned). The saved table holds screen pixels; on
// a new screen size each slot is carried the way the UI lays a moved
// control out again: it keeps its distance, in canvas units, to the nearer
// screen edge on each axis (engine::CarryToScreen, at the scale of the
// running scaled canvas). The level's controls placed from the table then
// land where the layout window shows them. Add it after the UI event
// service: it looks in its LatchInput, before any component's frame step
// reads the table.
#pragma once

#include "engine/core/service.h"
#include "engine/math/types.h"

namespace engine {
class Runtime;
}

namespace app {

class SavedLayoutKeeper final : public engine::Service {
public:
    explicit SavedLayoutKeeper(engine::Runtime& runtime);
    void LatchInput() override;

private:
    engine::Runtime& m_runtime;
    engine::Vec2 m_screen{0};
};

}  // namespace app
