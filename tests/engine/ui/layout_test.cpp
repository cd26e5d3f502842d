/*
 * Checks where rectangles land on the screen given their anchors, pivot, offsets, parent and
 * canvas scale. Positions and sizes are set in canvas units while results are read in pixels, so
 * most expected values are units times the scale. Rect() can be read straight after a change,
 * whereas LastRect() is read after a Step(). The later tests change the screen size under a fixed
 * reference size, and also move transforms directly to see the layout take the new place over.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "support/ui_fixture.h"

namespace {

using engine::ScreenRect;
using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

class LayoutTest : public testing_support::UiTest {
protected:
    // A rectangle whose pivot sits at `position` (canvas units) from the anchor point `anchor`.
    UiRect& Anchored(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
        // The pivot keeps its default, the rectangle's centre, and the numbers in the tests below
        // rely on that.
        auto& r = Create(name, &canvas.GetTransform()).AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeOffset = size;
        return r;
    }
    // The game's canvas setting on a screen of that size.
    void ScaleWithScreen(int width, int height) {
        canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreen;
        canvas.referenceSize = {1280, 720};
        input.SetScreenSize(width, height);
    }
};

// The size is the anchor span times the parent's size plus sizeOffset, and the pivot sits at
// anchoredPosition from the anchor point. With margins, 800 - 20 = 780 and 600 - 40 = 560, centred
// on (400, 300), so the corner is (10, 20). For the top-right case the pivot is at 800 - 5 = 795,
// and 795 - 40 = 755.
TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeOffset;
        ScreenRect expected;
    };
    // Parent: the 800 x 600 screen.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{350, 275}, {100, 50}}},
        {"lower-left pivot at bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{10, 20}, {100, 50}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {{755, 555}, {40, 40}}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {{10, 20}, {780, 560}}},
        {"stretched horizontally", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 100}, {0, 30}, {{0, 400}, {800, 30}}},
    };
    for (const Case& c : cases) {
        auto& o = Create(c.what, &canvas.GetTransform());
        auto& r = o.AddComponent<UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeOffset = c.sizeOffset;
        const ScreenRect got = r.Rect();
        EXPECT_EQ(got.min, c.expected.min) << c.what;
        EXPECT_EQ(got.size, c.expected.size) << c.what;
        // The transform sits at the pivot point, z 0.
        const Vec2 pivotPoint = got.min + c.pivot * got.size;
        EXPECT_EQ(o.GetTransform().Position(), Vec3(pivotPoint, 0)) << c.what;
    }
}

TEST_F(LayoutTest, ChildLaysOutInItsParentAndFollowsIt) {
    auto& parent = AddRect("panel", {100, 100}, {200, 100});
    auto& child = AddRect("button", {10, 10}, {50, 20}, &parent.GetTransform());
    Step();
    EXPECT_EQ(child.LastRect().min, Vec2(110, 110));
    parent.anchoredPosition += Vec2(50, 0);
    // The child's own fields have not changed; the frame must still carry the parent's 50 pixels
    // over to it.
    Step();
    EXPECT_EQ(child.LastRect().min, Vec2(160, 110));
    // The transform is at the pivot, so it is half the size from the corner: 160 + 25 and 110 +
    // 10.
    EXPECT_EQ(child.GetTransform().Position(), Vec3(185, 120, 0));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheRectangle) {
    auto& r = AddRect("control", {0, 0}, {100, 100});
    Step();
    r.GetTransform().SetPosition({400, 300, 0});  // as a drag or saved layout does
    // This frame must take the written position into anchoredPosition rather than put the old
    // layout back. With a centre pivot and a size of 100, the corner is then (350, 250).
    Step();
    EXPECT_EQ(r.anchoredPosition, Vec2(400, 300));
    EXPECT_EQ(r.LastRect().min, Vec2(350, 250));
    EXPECT_EQ(r.GetTransform().Position(), Vec3(400, 300, 0));
}

TEST_F(LayoutTest, CanvasScaleAndScreenSize) {
    canvas.scaleFactor = 2;
    auto& r = AddRect("icon", {10, 10}, {20, 20});
    EXPECT_EQ(r.Rect(), (ScreenRect{{20, 20}, {40, 40}}));
    // No frame runs before the check, so the canvas must read the current screen size itself.
    input.SetScreenSize(1000, 500);
    EXPECT_EQ(canvas.Rect(), (ScreenRect{{0, 0}, {1000, 500}}));
    canvas.scaleFactor = -3;  // nonsense reads as 1
    EXPECT_EQ(r.Rect(), (ScreenRect{{10, 10}, {20, 20}}));
}

TEST_F(LayoutTest, ScaleWithScreenFitsTheReferenceSizeIntoEveryScreenShape) {
    ScaleWithScreen(1280, 720);
    canvas.scaleFactor = 3;  // not used in this mode
    // The centre is 130 units from the right and bottom edges and half the size is 90, which
    // leaves the 40-unit margin checked below.
    auto& fire = Anchored("fire", {1, 0}, {-130, 130}, {180, 180});
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 800 x 360 these are 0.625 and
    // 0.5, so 0.5; for 1024 x 768 they are 0.8 and about 1.07, so 0.8.
    const Case cases[] = {{1280, 720, 1},       {800, 360, 0.5f}, {2340, 1080, 1.5f},
                          {720, 1280, 0.5625f}, {3840, 2160, 3},  {1024, 768, 0.8f}};
    for (const Case& c : cases) {
        input.SetScreenSize(c.width, c.height);
        Step();
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_FLOAT_EQ(canvas.Scale(), c.scale) << what;
        // The canvas in units is never smaller than the reference size.
        EXPECT_GE(c.width / c.scale, 1280 - 1e-3f) << what;
        EXPECT_GE(c.height / c.scale, 720 - 1e-3f) << what;
        const ScreenRect r = fire.LastRect();
        EXPECT_FLOAT_EQ(r.size.x, 180 * c.scale) << what;
        EXPECT_FLOAT_EQ(r.Max().x, c.width - 40 * c.scale) << what << ": kept to the right edge";
        EXPECT_FLOAT_EQ(r.min.y, 40 * c.scale) << what;
    }
    // Without the mode, units stay pixels times scaleFactor on any screen.
    canvas.scaleMode = engine::CanvasScaleMode::ConstantPixels;
    Step();
    // The scaleFactor of 3 set at the start now applies, and 180 units become 540 pixels.
    EXPECT_FLOAT_EQ(canvas.Scale(), 3);
    EXPECT_FLOAT_EQ(fire.LastRect().size.x, 540);
}

TEST_F(LayoutTest, PointerHitsFollowTheScaledRectangle) {
    ScaleWithScreen(2560, 1440);  // two pixels a unit
    // At two pixels a unit it covers (300, 150)..(500, 250). Left unscaled in size around the same
    // centre it would end at x 450, so the hit at (490, 240) needs the scaled size.
    auto& r = Anchored("button", {0, 0}, {200, 100}, {100, 50});
    auto& image = r.GetObject().AddComponent<engine::Image>();
    Step();
    EXPECT_EQ(events.Raycast({400, 200}), &image) << "the scaled centre";
    EXPECT_EQ(events.Raycast({490, 240}), &image) << "inside the scaled rectangle only";
    EXPECT_EQ(events.Raycast({200, 100}), nullptr) << "the unscaled centre is outside it";
}

TEST_F(LayoutTest, AControlMovedByCodeKeepsItsDistanceToTheNearerEdgesWhenTheScreenChanges) {
    ScaleWithScreen(1280, 720);
    auto& corner = Anchored("corner", {1, 0}, {-100, 100}, {80, 80});
    auto& centred = Anchored("centred", {0.5f, 0.5f}, {0, 0}, {80, 80});
    // Lays both out at their first places, so that the positions written next count as moves.
    Step();
    // Dragged from the bottom-right corner to near the top-left one.
    corner.GetTransform().SetPosition({150, 600, 0});
    centred.GetTransform().SetPosition({150, 600, 0});
    Step();
    // On the 1280 x 720 screen, (150, 600) is nearest to the left and top edges, so the anchor
    // moves to (0, 1) and the offset becomes 150 and 600 - 720 = -120.
    EXPECT_EQ(corner.anchorMin, Vec2(0, 1));
    EXPECT_EQ(corner.anchorMax, Vec2(0, 1));
    EXPECT_EQ(corner.anchoredPosition, Vec2(150, -120));
    EXPECT_EQ(centred.anchorMin, Vec2(0.5f)) << "a centred rectangle keeps its anchors";

    struct Case {
        int width, height;
    };
    for (const Case c : {Case{2340, 1080}, Case{800, 360}, Case{720, 1280}}) {
        input.SetScreenSize(c.width, c.height);
        Step();
        const Vec2 screen(static_cast<float>(c.width), static_cast<float>(c.height));
        const float scale = canvas.Scale();
        const Vec3 at = corner.GetTransform().Position();
        // For 2340 x 1080 the scale is 1.5, which puts the control at x 225 and y 1080 - 180 =
        // 900.
        EXPECT_NEAR(at.x, 150 * scale, 1e-3f) << c.width;
        EXPECT_NEAR(at.y, screen.y - 120 * scale, 1e-3f) << c.width;
        // The same place a point carried to the new screen lands on.
        const Vec2 carried = engine::CarryToScreen({150, 600}, {1280, 720}, 1, screen, scale);
        EXPECT_NEAR(carried.x, at.x, 1e-3f) << c.width;
        EXPECT_NEAR(carried.y, at.y, 1e-3f) << c.width;
    }
}

}  // namespace
