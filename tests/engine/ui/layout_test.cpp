#include <gtest/gtest.h>

#include "support/ui_fixture.h"

namespace {

using engine::ScreenRect;
using engine::UiRect;
using engine::Vec2;
using engine::Vec3;

class LayoutTest : public testing_support::UiTest {};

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
    Step();
    EXPECT_EQ(child.LastRect().min, Vec2(160, 110));
    EXPECT_EQ(child.GetTransform().Position(), Vec3(185, 120, 0));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheRectangle) {
    auto& r = AddRect("control", {0, 0}, {100, 100});
    Step();
    r.GetTransform().SetPosition({400, 300, 0});  // as a drag or saved layout does
    Step();
    EXPECT_EQ(r.anchoredPosition, Vec2(400, 300));
    EXPECT_EQ(r.LastRect().min, Vec2(350, 250));
    EXPECT_EQ(r.GetTransform().Position(), Vec3(400, 300, 0));
}

TEST_F(LayoutTest, CanvasScaleAndScreenSize) {
    canvas.scaleFactor = 2;
    auto& r = AddRect("icon", {10, 10}, {20, 20});
    EXPECT_EQ(r.Rect(), (ScreenRect{{20, 20}, {40, 40}}));
    input.SetScreenSize(1000, 500);
    EXPECT_EQ(canvas.Rect(), (ScreenRect{{0, 0}, {1000, 500}}));
    canvas.scaleFactor = -3;  // nonsense reads as 1
    EXPECT_EQ(r.Rect(), (ScreenRect{{10, 10}, {20, 20}}));
}

}  // namespace
