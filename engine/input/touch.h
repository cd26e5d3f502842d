// Touch: one finger on the screen as the input service reports it for the
// current frame. Positions are screen pixels, x right, y up from the
// bottom-left corner.
#pragma once

#include "engine/math/types.h"

namespace engine {

// A touch runs Began in its first frame, then Moved or Stationary, and
// Ended (or Cancelled) in its last; it leaves the list the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};  // movement since the previous frame
    Vec2 startPosition{0};  // where the finger went down
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
