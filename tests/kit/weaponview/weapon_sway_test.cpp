#include <algorithm>
#include <cmath>

#include "support/weapon_view_fixture.h"

namespace {

using kit_testing::Signed;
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
    // the trailing side past the edge (at 60 fps 40 degrees off the view at
    // 45 a frame, 28.5 at 20), and comes back inside as soon as the turn
    // ends. Running lifts the pull.
    MakeWeapon();
    struct Case {
        float input;
        float border;
        bool running;
        float least, most;  // where the weapon is held, degrees off the view
    };
    const Case cases[] = {
        {45, 25, false, 38, 42},  {-45, 25, false, 38, 42}, {20, 25, false, 27, 30},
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

TEST_F(WeaponSwayTest, IdleDriftCalmsDownWhileWalkingAndAiming) {
    // At rest the drift is the two sines over 400: at most 0.0025 m either
    // way. Walking raises the divisor to 800 within 0.4 s; the head bob's
    // offsets add 50 x their value over the divisor.
    MakeWeapon();
    float most = 0;
    for (int i = 0; i < 600; ++i) {
        Step();
        const engine::Vec3 off = pivot->LocalPosition() - view->NativePosition();
        most = std::max({most, std::abs(off.x), std::abs(off.y)});
        ASSERT_FLOAT_EQ(off.z, 0);
    }
    EXPECT_LE(most, 1.0f / 400 + 1e-6f);
    EXPECT_GT(most, 0.9f / 400) << "both sines run through their peaks in 10 s";

    FirstPersonController::isMoving = true;
    Simulate(0.4f);
    EXPECT_NEAR(view->Divider(), 800, 17) << "within one step of 800";
    Tarrow::CameraHeadBob::xPos = 0.01f;
    Tarrow::CameraHeadBob::yPos = -0.02f;
    Step();
    const double t = runtime.GetTime().gameTime;
    const engine::Vec3 off = pivot->LocalPosition() - view->NativePosition();
    EXPECT_NEAR(off.x, (std::sin(1.25 * t) + 0.5) / view->Divider(), 1e-6);
    EXPECT_NEAR(off.y, (std::sin(1.5 * t) - 1.0) / view->Divider(), 1e-6);

    FirstPersonController::isMoving = false;
    Simulate(1);
    EXPECT_NEAR(view->Divider(), 400, 17);
}

TEST_F(WeaponSwayTest, RunningTakesTheRunPoseWithTheHeadBob) {
    // Each frame the run offset (with the head bob: -10 yPos on x, +15 xPos
    // on y) is added to an angle that is being damped back towards the sway
    // target, which keeps 63% of it per frame: the pose settles at the
    // offset / 0.37, 2.70 times it, the same at every frame rate.
    MakeWeapon([](FirstPersonWeaponSway& v) { v.runOffset = {8, 12, 5}; });
    FirstPersonController::isRunning = true;
    Tarrow::CameraHeadBob::xPos = 0.2f;
    Tarrow::CameraHeadBob::yPos = 0.1f;
    Simulate(1);
    const engine::Vec3 offset{-8 - 10 * 0.1f, -12 + 15 * 0.2f, 5};
    const engine::Vec3 angles = pivot->LocalEulerAngles();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(Signed(angles[axis]) / offset[axis], 2.70f, 0.02f) << "axis " << axis;

    FirstPersonController::isRunning = false;
    Simulate(1);
    EXPECT_LT(engine::math::Angle(pivot->LocalRotation(), engine::IdentityRotation()), 0.05f);
}

TEST_F(WeaponSwayTest, SpreadFollowsTheMovement) {
    struct Case {
        const char* what;
        bool moving, running, grounded, crouched, looking;
        float spread;
    };
    const Case cases[] = {
        {"still", false, false, true, false, false, 50},
        {"moving, looking and running", true, true, true, false, true, 170},
        {"moving and crouched", true, false, true, true, false, 50 * 1.85f * 0.55f},
        {"in the air", false, false, false, false, false, 50 * 2.15f},
        {"looking", false, false, true, false, true, 50 * 1.4f},
    };
    MakeWeapon();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FirstPersonController::isMoving = k.moving;
        FirstPersonController::isRunning = k.running;
        FirstPersonController::isGrounded = k.grounded;
        FirstPersonController::isCrouched = k.crouched;
        // A steady look of a tenth of a degree a frame, left and right.
        for (int i = 0; i < 60; ++i) Look(k.looking ? (i % 2 ? 0.1f : -0.1f) : 0, 0, 1);
        EXPECT_NEAR(firearm->dispersion, k.spread, 0.01f * k.spread);
        EXPECT_FLOAT_EQ(CrosshairGap(), firearm->dispersion * 0.5f) << "the crosshair spreads with it";
    }
}

TEST_F(WeaponSwayTest, AMeleeWeaponSwaysButLeavesSpreadAndZoomAlone) {
    MakeWeapon({}, false);
    Tarrow::Firearms& elsewhere = Create("Pistol").AddComponent<Tarrow::Firearms>();
    EXPECT_TRUE(view->IsMelee());
    EXPECT_FALSE(view->useIronsighting);
    FirstPersonController::isMoving = true;
    HoldZoom();
    Look(2, 0, 60);
    EXPECT_FLOAT_EQ(elsewhere.dispersion, 50);
    EXPECT_FLOAT_EQ(CrosshairGap(), 0);
    EXPECT_FALSE(FirstPersonWeaponSway::ironsightZooming() || FirstPersonWeaponSway::ironsightZoomed());
    EXPECT_NEAR(PivotYaw(), -4, 0.05f);
}

TEST_F(WeaponSwayTest, ThePivotPointTurnsTheModelWhereItWasAuthored) {
    // The idle drift moves the pivot by at most 0.0025 m.
    constexpr float kDrift = 0.003f;
    MakeWeapon([](FirstPersonWeaponSway& v) { v.pivotPosition = {0, -0.2f, 0.1f}; });
    EXPECT_EQ(pivot->LocalPosition(), engine::Vec3(0, -0.2f, 0.1f));
    EXPECT_LT(glm::distance(model->GetTransform().Position(), kPivot), 1e-6f) << "the model stays in place";
    view->pivotPosition = {0, 0, 0.3f};
    Step();
    EXPECT_LT(glm::distance(pivot->LocalPosition(), engine::Vec3(0, 0, 0.3f)), kDrift);
    EXPECT_LT(glm::distance(model->GetTransform().Position(), kPivot), kDrift);
}

}  // namespace
