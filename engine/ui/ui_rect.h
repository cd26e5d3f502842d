// UiRect: the rectangle of a UI object, laid out inside its parent's
// rectangle (the nearest ancestor UiRect, else the canvas, else the
// screen). All positions are screen pixels, x right, y up from the
// bottom-left; anchoredPosition and sizeOffset are in canvas units (pixels
// times the canvas scale factor).
//
// Layout: the anchors pick a box inside the parent (anchorMin..anchorMax as
// fractions of it); the rectangle is that box grown by sizeOffset, and its
// pivot sits at the box's pivot point moved by anchoredPosition.
// The object's transform world position is kept at the pivot point (z 0):
// each layout writes it, and a move made through the transform since the
// previous layout wins and is folded back into anchoredPosition, so code
// that places UI objects by world position works as expected.
// The UI event service lays out every canvas before it dispatches pointer
// events and again at the end of the frame; Rect() lays out on demand.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/screen_rect.h"

namespace engine {

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeOffset{100};

    // The rectangle in screen pixels, laid out now from its parents.
    ScreenRect Rect();
    // The rectangle of the last layout, without laying out again.
    const ScreenRect& LastRect() const { return m_rect; }
    // The canvas scale factor used by the last layout.
    float Scale() const { return m_scale; }

    // Lays this rectangle out inside `parent` (screen pixels) at a canvas scale.
    void LayOut(const ScreenRect& parent, float scale);

    void Created() override;
    static void Describe(ClassBuilder<UiRect>& c);

private:
    ScreenRect m_rect;
    float m_scale = 1;
    Vec3 m_writtenLocal{0};
    bool m_written = false;
};

}  // namespace engine
