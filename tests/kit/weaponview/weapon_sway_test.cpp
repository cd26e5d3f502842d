#include <cmath>

#include "support/weapon_view_fixture.h"

namespace {

using kit_testing::WeaponViewTest;
using Tarrow::FirstPersonController;
using Tarrow::FirstPersonWeaponSway;

class WeaponSwayTest : public WeaponViewTest {};

// One frame rate per run: 30, 60 and 144 frames per second.
class WeaponSwayRateTest : public WeaponViewTest, public testing::WithParamInterface<float> {
protected:
    float dt = 1 / GetParam();
    int Frames(float seconds) const { return static_cast<int>(std::lround(seconds * GetParam())); }
};

TEST_P(WeaponSwayRateTest, TheSameLookInputSwaysTheSame) {
    // The look input is degrees per frame (the controller turns by it each
    // frame), and the sway target is minus the look change of the last two
    // frames: a steady input of 1.5 degrees sideways and 0.25 up settles
    // the weapon at -3 degrees of yaw and +0.5 of pitch whatever the frame rate,
    // and it swings back to rest once the input stops. How fast it swings
    // back depends a little on the frame rate (the rotation follows by
    // 25 x the frame step per frame): within 0.01 degrees of rest after
    // 0.47 s at 30 fps, 0.55 s at 60, 0.59 s at 144.
    MakeWeapon();
    Look(1.5f, 0.25f, Frames(1), dt);
    EXPECT_NEAR(PivotYaw(), -3, 0.01f);
    EXPECT_NEAR(Signed(pivot->LocalEulerAngles().x), 0.5f, 0.01f);
    Look(0, 0, Frames(0.6f), dt);
    EXPECT_NEAR(PivotYaw(), 0, 0.01f);
    EXPECT_NEAR(Signed(pivot->LocalEulerAngles().x), 0, 0.01f);
}

TEST_P(WeaponSwayRateTest, TurnsWithinTheBorderAreSwayedInFull) {
    // Up to 12.5 degrees a frame the sway (twice the input) stays inside the
    // 25-degree border, on the side the view turns away from.
    MakeWeapon();
    for (const float turn : {-10.0f, -4.0f, 4.0f, 10.0f}) {
        SCOPED_TRACE(testing::Message() << turn << " degrees a frame");
        Look(turn, 0, Frames(0.5f), dt);
        EXPECT_NEAR(PivotYaw(), -2 * turn, 0.2f);
        EXPECT_LE(AngleOffView(), view->borderSize);
        Look(0, 0, Frames(0.6f), dt);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WeaponSwayRateTest, testing::Values(30.0f, 60.0f, 144.0f));

TEST_F(WeaponSwayTest, TheBorderPullsAFastTurnBackTowardsTheView) {
    // 45 degrees a frame would sway the weapon 90 degrees off the view. The
    // border is a pull towards its edge (a Slerp by 20 x the frame step,
    // against the sway's own 25 x), not a hard stop: the weapon is held on
    // the trailing side, near the edge, and comes back inside as soon as
    // the turn ends. Running lifts the pull.
    MakeWeapon();
    struct Case {
        float input;
        float border;
        bool running;
        float least, most;  // where the weapon is held, degrees off the view
    };
    const Case cases[] = {
        {45, 25, false, 25, 40},  {-45, 25, false, 25, 40}, {20, 25, false, 24, 27},
        {45, 180, false, 60, 95}, {45, 25, true, 60, 95},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.input << " a frame, border " << k.border << (k.running ? ", running" : ""));
        view->borderSize = k.border;
        FirstPersonController::isRunning = k.running;
        Look(k.input, 0, 30);
        EXPECT_GE(AngleOffView(), k.least);
        EXPECT_LE(AngleOffView(), k.most);
        EXPECT_LT(PivotYaw() * k.input, 0) << "on the side the view turns away from";
        FirstPersonController::isRunning = false;
        Look(0, 0, 15);
        EXPECT_LE(AngleOffView(), 25);
        Look(0, 0, 30);
    }
}

}  // namespace
