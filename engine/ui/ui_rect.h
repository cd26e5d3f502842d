// UiRect: the rectangle of a UI object, laid out inside its parent's
// rectangle (the nearest ancestor UiRect, else the canvas, else the
// screen). All positions are screen pixels, x right, y up from the
// bottom-left; anchoredPosition and sizeOffset are in canvas units (a unit
// is the canvas's Scale() pixels).
//
// Layout: the anchors pick a box inside the parent (anchorMin..anchorMax as
// fractions of it); the rectangle is that box grown by sizeOffset, and its
// pivot sits at the box's pivot point moved by anchoredPosition.
// The object's transform world position is kept at the pivot point (z 0):
// each layout writes it, and a move made through the transform since the
// previous layout wins and is folded back into anchoredPosition, so code
// that places UI objects by world position works as expected. On each axis
// where the rectangle is anchored to an edge of its parent (anchor 0 or 1,
// min equal to max) such a move first anchors it to the nearer edge, so a
// control that was dragged across the screen keeps its distance to the edge
// it was put next to when the screen changes size or shape.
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
    // The canvas scale (pixels per unit) used by the last layout.
    float Scale() const { return m_scale; }

    // Lays this rectangle out inside `parent` (screen pixels) at a canvas scale.
    void LayOut(const ScreenRect& parent, float scale);

    void Created() override;
    static void Describe(ClassBuilder<UiRect>& c);

private:
    void AnchorToNearerEdges(Vec2 point, const ScreenRect& parent);
    ScreenRect m_rect;
    float m_scale = 1;
    Vec3 m_writtenLocal{0};
    bool m_written = false;
};

// A screen point carried to a screen of another size the way a control that
// code moved there is laid out again (above): on each axis it keeps its
// distance, in canvas units, to the nearer edge of the screen (the lower one
// from exactly halfway). Scales are pixels per canvas unit on each screen.
Vec2 CarryToScreen(Vec2 point, Vec2 oldScreen, float oldScale, Vec2 newScreen, float newScale);

}  // namespace engine
