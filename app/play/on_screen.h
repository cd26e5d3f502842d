// The on-screen controls as a finger meets them: found by the names the
// scenes give their objects, and pressed only where a press reaches them,
// that is where the topmost element under the finger is the control itself
// and not something drawn over it (another control, a panel). The
// autopilot and the desktop's keys and mouse press the controls this way.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/math/types.h"
#include "engine/ui/ui_rect.h"

namespace app {

// The UI rectangle of the active object of that name, or null.
engine::UiRect* ActiveControl(engine::Runtime& rt, std::string_view name);

// Whether a press at `p` lands on `control` (or on one of its children).
bool PressReaches(const engine::Runtime& rt, const engine::SceneObject& control, engine::Vec2 p);

// A point of the named control where a press reaches it: `preferred` when a
// press there does, else the reachable point of a grid over the control
// nearest to it (to the centre without one). Nothing when the control is
// missing, inactive or covered all over.
std::optional<engine::Vec2> ReachablePoint(engine::Runtime& rt, std::string_view name,
                                           std::optional<engine::Vec2> preferred = std::nullopt);

}  // namespace app
