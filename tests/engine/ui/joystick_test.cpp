/*
 * Checks how a joystick turns a held pointer into a direction of length at most 1. The pointer's
 * offset from the base's centre is divided by half the base's size, then limited by the axis
 * choice, snapping and the dead zone. A hold has to begin inside the base, after which the pointer
 * may leave it; the tests therefore press first and then move. A second fixture covers a scaled
 * canvas.
 */
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/ui/image.h"
#include "support/ui_fixture.h"

namespace {

using engine::Joystick;
using engine::JoystickAxes;
using engine::Vec2;

// The base spans (100, 100)..(300, 300): centre (200, 200), half size 100.
class JoystickTest : public testing_support::UiTest {
protected:
    JoystickTest() {
        auto& base = AddRect("stick", {100, 100}, {200, 200});
        base.GetObject().AddComponent<engine::Image>();
        handle = &AddRect("handle", {75, 75}, {50, 50}, &base.GetTransform());
        // Anchored at the base's centre with no offset, the handle's anchoredPosition is exactly
        // its deflection, and 0 means recentred.
        handle->anchorMin = handle->anchorMax = Vec2(0.5f);
        handle->anchoredPosition = Vec2(0);
        handle->GetObject().AddComponent<engine::Image>();
        stick = &base.GetObject().AddComponent<Joystick>();
        stick->handle = *handle;
    }
    // The first call presses and later calls move the same hold. Pressing anew each time would
    // fail for points such as (700, 200), which lie outside the base and cannot start a hold.
    Vec2 Hold(Vec2 p) {
        if (!input.PointerButtonHeld(0)) {
            PressAt(p);
        } else {
            MoveTo(p);
        }
        return stick->Direction();
    }
    Joystick* stick;
    engine::UiRect* handle;
};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5) << what;
}

TEST_F(JoystickTest, DirectionIsOffsetOverHalfSizeNormalisedBeyondTheRim) {
    struct Case {
        const char* what;
        Vec2 pointer, expected;
    };
    // The first pointer must lie inside the base, since it starts the hold for the rest. For (0,
    // 0) the offset is (-200, -200) / 100 = (-2, -2), which is shortened to length 1.
    const Case cases[] = {
        {"half right", {250, 200}, {0.5f, 0}},
        {"full up", {200, 300}, {0, 1}},
        {"beyond the rim down-left", {0, 0}, {-0.70710677f, -0.70710677f}},
        {"far right", {700, 200}, {1, 0}},
        {"corner of the base", {300, 300}, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) ExpectNear(Hold(c.pointer), c.expected, c.what);
    // The reads of one frame agree, and the handle follows the deflection.
    EXPECT_EQ(stick->Horizontal(), stick->Direction().x);
    // The last case left the direction at 0.7071 on each axis, and 0.7071 times the half size of
    // 100 is 70.71.
    EXPECT_NEAR(handle->anchoredPosition.x, 70.710678f, 1e-3);
}

TEST_F(JoystickTest, DeadZoneAndReleaseGiveZero) {
    stick->deadZone = 0.2f;
    // The offset (0.15, 0.1) has length about 0.18, below the dead zone of 0.2.
    ExpectNear(Hold({215, 210}), {0, 0}, "inside the dead zone");
    // Past the dead zone the offset is returned as it is, 0.3, not stretched to start again from
    // 0.
    ExpectNear(Hold({230, 200}), {0.3f, 0}, "just outside it");
    Hold({400, 200});
    ReleaseAt({400, 200});
    ExpectNear(stick->Direction(), {0, 0}, "after release");
    EXPECT_EQ(handle->anchoredPosition, Vec2(0));
    // The handle's anchoredPosition is reset at release, but its transform is checked after a
    // frame has laid it out.
    Step();
    EXPECT_EQ(handle->GetTransform().Position(), engine::Vec3(200, 200, 0));  // recentred
    // A press that starts outside the stick moves nothing.
    PressAt({500, 500});
    MoveTo({250, 200});
    // The pointer is now over the base, where a real hold would read 0.5.
    ExpectNear(stick->Direction(), {0, 0}, "press from outside");
}

// Snapping sends an axis to 0 or to full deflection depending on the angle. With both axes, the
// pointer (210, 280) is close to vertical, so x becomes 0. With only the horizontal axis in use
// the same pointer gives x = 1, so the unused axis has no say in the snapping.
TEST_F(JoystickTest, AxisOptionsAndSnapping) {
    struct Case {
        const char* what;
        JoystickAxes axes;
        bool snapHorizontal, snapVertical;
        Vec2 pointer, expected;
    };
    const Case cases[] = {
        {"horizontal only", JoystickAxes::Horizontal, false, false, {250, 280}, {0.5f, 0}},
        {"vertical only", JoystickAxes::Vertical, false, false, {250, 280}, {0, 0.8f}},
        {"snap x near vertical", JoystickAxes::Both, true, false, {210, 280}, {0, 0.8f}},
        // (1, 0.4) after snapping, shortened back to length 1.
        {"snap x off vertical", JoystickAxes::Both, true, false, {240, 240}, {0.92847669f, 0.37139068f}},
        {"snap y near horizontal", JoystickAxes::Both, false, true, {280, 210}, {0.8f, 0}},
        {"snap both on a diagonal stays a direction",
         JoystickAxes::Both,
         true,
         true,
         {240, 240},
         {0.70710677f, 0.70710677f}},
        {"snap on one axis only", JoystickAxes::Horizontal, true, false, {210, 280}, {1, 0}},
    };
    for (const Case& c : cases) {
        stick->axes = c.axes;
        stick->snapHorizontal = c.snapHorizontal;
        stick->snapVertical = c.snapVertical;
        const Vec2 d = Hold(c.pointer);
        ExpectNear(d, c.expected, c.what);
        // Ends the hold, so the next case presses afresh with its own settings.
        ReleaseAt(c.pointer);
    }
}

// Sweeps the pointer over a grid reaching well past the base for each setup and keeps the longest
// direction seen. The press at the centre starts the hold that the sweep needs.
TEST_F(JoystickTest, NeverLongerThanOne) {
    const struct {
        JoystickAxes axes;
        bool snapHorizontal, snapVertical;
        float deadZone;
    } configs[] = {
        {JoystickAxes::Both, false, false, 0},      {JoystickAxes::Both, true, true, 0},
        {JoystickAxes::Both, true, false, 0.3f},    {JoystickAxes::Horizontal, true, true, 0},
        {JoystickAxes::Vertical, false, false, -2},  // nonsense dead zone: read as at most 1
    };
    for (const auto& cfg : configs) {
        stick->axes = cfg.axes;
        stick->snapHorizontal = cfg.snapHorizontal;
        stick->snapVertical = cfg.snapVertical;
        stick->deadZone = cfg.deadZone;
        PressAt({200, 200});
        float longest = 0;
        for (float x = -200; x <= 600; x += 37)
            for (float y = -200; y <= 600; y += 41) {
                MoveTo({x, y});
                const Vec2 d = stick->Direction();
                longest = std::max(longest, glm::length(d));
                EXPECT_LE(std::fabs(d.x), 1.0f);
                EXPECT_LE(std::fabs(d.y), 1.0f);
            }
        // The small allowance is for rounding when a vector is shortened to length 1.
        EXPECT_LE(longest, 1.0f + 1e-6f);
        // Without this lower bound, a stick that returned 0 throughout would pass.
        EXPECT_GT(longest, 0.99f);  // full deflection was reached
        ReleaseAt({200, 200});
    }
}

}  // namespace

namespace {

class ScaledJoystickTest : public testing_support::UiTest {};

// In pixels the base spans (100, 100)..(300, 300). If the half size were taken in units, 50, the
// same move would read 1 instead of 0.5.
TEST_F(ScaledJoystickTest, HalfSizeIncludesTheCanvasScale) {
    canvas.scaleFactor = 2;  // a 100-unit base is 200 pixels wide
    auto& base = AddRect("stick", {50, 50}, {100, 100});
    base.GetObject().AddComponent<engine::Image>();
    auto& stick = base.GetObject().AddComponent<engine::Joystick>();
    PressAt({200, 200});  // the centre, in pixels
    MoveTo({250, 200});   // 50 pixels of a 100-pixel half size
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5);
    EXPECT_EQ(stick.Vertical(), 0.0f);
}

}  // namespace
