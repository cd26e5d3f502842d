/*
 * Feeds pointer input to the player rig and checks what reaches the character. The stick's
 * position arrives as VInput and HInput, drags on the touch field turn the player and pitch the
 * camera, and the buttons set the jump and crouch flags. Input takes effect only when a frame
 * runs, so each gesture is followed by frames before anything is read.
 */
#include <gtest/gtest.h>

#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "game/player/player_rig.h"

using engine::Vec2;
using engine::Vec3;
using namespace testing_support;

namespace {

class MovementTest : public PlayerRigTest {};

TEST_F(MovementTest, StickFullyUpWalksAwayFromWhereTheMainCameraLooks) {
    // A camera that stays put: under the player it would turn with it.
    camera->GetTransform().SetParent(nullptr);
    Step(5);  // settle on the ground
    const Vec3 start = player->GetTransform().Position();
    // The camera looks along +z; the stick pushed to its top edge.
    PressAt(StickCentre() + Vec2(0, kStickSize.y * 0.5f));
    // The stick's axes arrive negated: its top edge reads -1, which is why the walk below heads
    // for -z.
    EXPECT_FLOAT_EQ(control->VInput, -1.0f);
    EXPECT_FLOAT_EQ(control->HInput, -0.0f);
    Simulate(3.0f);
    EXPECT_NEAR(control->m_CamForward.z, 1.0f, 1e-5);
    const Vec3 end = player->GetTransform().Position();
    EXPECT_LT(end.z - start.z, -2.0f) << "walked towards -z, away from the camera's view";
    EXPECT_NEAR(end.x, start.x, 1.0f);
    // It turned round to face where it walks.
    EXPECT_LT(player->GetTransform().Forward().z, -0.9f);

    ReleaseAt(StickCentre() + Vec2(0, kStickSize.y * 0.5f));
    EXPECT_EQ(control->VInput, 0.0f);
    EXPECT_EQ(control->HInput, 0.0f);
}

TEST_F(MovementTest, DiagonalStickGivesAMoveNoLongerThanOne) {
    // 99 px rather than 100 keeps the press inside the stick's rectangle, at (219, 219) with the
    // edge at 220. Unlimited, 0.99 on both axes would have length 1.4.
    PressAt(StickCentre() + Vec2(99, 99));  // the top-right corner
    const Vec2 in(control->HInput, control->VInput);
    EXPECT_LE(glm::length(in), 1.0f + 1e-5f);
    EXPECT_NEAR(glm::length(in), 1.0f, 1e-4);
}

TEST_F(MovementTest, TenPixelDragTurnsTenDegreesWhateverTheFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        Step(3, dt);
        const Vec2 at = Centre(kFieldMin, kFieldSize);
        // PressAt takes no frame time, so the press is fed by hand to run the whole gesture at dt.
        // The frame between press and move makes this point the one the drag is measured from.
        input.SetPointer(at);
        input.PointerDown(0);
        Step(1, dt);
        const float before = Yaw();
        input.SetPointer(at + Vec2(10, 0));
        Step(1, dt);
        EXPECT_NEAR(engine::math::AngleDifference(before, Yaw()), 10.0f, 1e-3) << dt;
        // Held still: no further turn.
        const float held = Yaw();
        Step(1, dt);
        EXPECT_NEAR(engine::math::AngleDifference(held, Yaw()), 0.0f, 1e-3) << dt;
        input.PointerUp(0);
        Step(1, dt);
        EXPECT_EQ(field->TouchDist, Vec2(0)) << dt;
    }
}

TEST_F(MovementTest, VerticalDragPitchesTheCameraClampedToPointEightAndMinusOnePointEight) {
    struct Case {
        float dy, pitch;
    };
    // A pixel is worth one degree: 5 and -5 run into the limits 0.8 and -1.8, while 0.5 lies
    // between them and passes unchanged.
    for (Case c : {Case{5, 0.8f}, Case{-5, -1.8f}, Case{0.5f, 0.5f}}) {
        camera->GetTransform().SetLocalRotation(engine::IdentityRotation());
        const Vec2 at = Centre(kFieldMin, kFieldSize);
        PressAt(at);
        input.SetPointer(at + Vec2(0, c.dy));
        Step();
        // Euler angles may read 358.2 for -1.8; the difference from 0 brings back the sign.
        const float pitch = engine::math::AngleDifference(0, camera->GetTransform().LocalEulerAngles().x);
        EXPECT_NEAR(pitch, c.pitch, 1e-3) << c.dy;
        ReleaseAt(at + Vec2(0, c.dy));
    }
}

TEST_F(MovementTest, JumpButtonLogsOnEveryPressAndCrouchToggles) {
    const Vec2 jump = Centre(kJumpMin, kButtonSize);
    const Vec2 crouch = Centre(kCrouchMin, kButtonSize);
    PressAt(jump);
    Step(3);
    EXPECT_TRUE(buttons->Pressed);
    EXPECT_TRUE(control->m_Jump || !buttons->Pressed);
    ReleaseAt(jump);
    EXPECT_FALSE(buttons->Pressed);
    PressAt(jump);
    ReleaseAt(jump);
    // One line per press, not per frame: the first press was held for several frames and still
    // counts once.
    EXPECT_EQ(log.Count("jsahjkh"), 2);

    PressAt(crouch);
    ReleaseAt(crouch);
    EXPECT_TRUE(buttons->Crouch);
    EXPECT_TRUE(control->crouch);
    PressAt(crouch);
    ReleaseAt(crouch);
    EXPECT_FALSE(buttons->Crouch);
}

TEST_F(MovementTest, WithoutAMainCameraItWarnsOnceAndWalksOnWorldAxes) {
    // A second character in a runtime whose camera is not tagged.
    camera->GetObject().SetTag("Untagged");
    auto& other = MakePlayer({5, 0.02f, 0});
    auto& ctl = other.AddComponent<ThirdPersonUserControl>();
    // The rig's constructor calls no Step, so its own control also starts in this frame, after the
    // tag was removed.
    Step();
    EXPECT_EQ(
        log.Count(
            "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
            "camera-relative controls."),
        2);  // both characters start without one
    // Written directly, since only the rig's player has a MyScriptMovement copying the stick over
    // it. Unlike the stick's top edge, +1 walks towards +z.
    ctl.VInput = 1;
    Simulate(2.0f);
    EXPECT_GT(other.GetTransform().Position().z, 1.5f);
}

TEST_F(MovementTest, MissingSceneLinkIsReportedAndSkipsTheRestOfTheCall) {
    movement->TouchField.Reset();
    PressAt(StickCentre() + Vec2(0, kStickSize.y * 0.5f));
    const auto errors = log.Texts(engine::LogLevel::Error);
    // Has to be an ASSERT: with an empty list, errors[0] below would be out of range.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("MyScriptMovement"), std::string::npos);
    EXPECT_NE(errors[0].find("Player"), std::string::npos);
    // The inputs before the broken link were still copied.
    EXPECT_FLOAT_EQ(control->VInput, -1.0f);
}

}  // namespace
