// ScreenRect: an axis-aligned rectangle in screen pixels (x right, y up
// from the bottom-left corner of the screen). Every UI rectangle uses it.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct ScreenRect {
    Vec2 min{0};   // lower-left corner
    Vec2 size{0};  // width and height; may be negative for degenerate layouts

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // Edges count as inside; an empty or negative rectangle contains nothing.
    bool Contains(Vec2 p) const {
        return size.x > 0 && size.y > 0 && p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x &&
               p.y <= min.y + size.y;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine
