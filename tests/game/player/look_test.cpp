#include <gtest/gtest.h>

#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "game/player/player_rig.h"
#include "game/player/third_person_camera_controller.h"
#include "game/player/toch_pad.h"

using namespace testing_support;
using engine::Vec2;
using engine::Vec3;

namespace {

class TouchPadTest : public GameTest {
protected:
    TouchPadTest() {
        auto& camObj = Create("Look");
        cam = &camObj.AddComponent<engine::Camera>();
        pad = &Create("Pad").AddComponent<TochPad>();
        pad->cam = cam;
        // One physics step per frame keeps the arithmetic exact.
        runtime.GetTime().fixedDelta = 0.02f;
    }
    float Yaw() const { return engine::math::AngleDifference(0, cam->GetTransform().EulerAngles().y); }
    float Pitch() const { return engine::math::AngleDifference(0, cam->GetTransform().EulerAngles().x); }
    void Feed() { Step(2, 0.02f); }
    engine::Camera* cam = nullptr;
    TochPad* pad = nullptr;
};

// Touches fed now are latched in the next frame's input phase and read by
// the physics step of the frame after: Feed() runs both.
TEST_F(TouchPadTest, MovedFingerTurnsByItsOffsetFromTheStartEveryStepUntilItStops) {
    input.TouchDown(1, {100, 100});
    Feed();
    input.TouchMove(1, {200, 100});  // 100 px right of the start
    Feed();
    // (start.x - now.x) x 0.02 x (0.5 x -1) = +1 degree of yaw per step.
    EXPECT_NEAR(Yaw(), 1.0f, 1e-4);
    input.TouchMove(1, {200, 140});  // and 40 px up
    Feed();
    EXPECT_NEAR(Yaw(), 2.0f, 1e-4);
    EXPECT_NEAR(Pitch(), -0.4f, 1e-4);  // tilts up
    Feed();                             // still held, 100 px away, but stationary: no turn
    EXPECT_NEAR(Yaw(), 2.0f, 1e-4);
    EXPECT_NEAR(Pitch(), -0.4f, 1e-4);
}

TEST_F(TouchPadTest, TheStartTouchIsSharedByAllFingers) {
    input.TouchDown(1, {100, 100});
    Feed();
    input.TouchDown(2, {300, 100});  // the last finger down sets the start
    Feed();
    input.TouchMove(1, {200, 100});  // finger 1 is measured from finger 2's start
    Feed();
    EXPECT_NEAR(Yaw(), -1.0f, 1e-4);
    input.TouchUp(2);  // the last finger up clears the start to the corner
    Feed();
    input.TouchMove(1, {150, 100});
    Feed();
    EXPECT_NEAR(Yaw(), -1.0f + 1.5f, 1e-4);
}

TEST_F(TouchPadTest, PitchNeverLeavesSixtyDegrees) {
    cam->GetTransform().SetEulerAngles({-10, 0, 0});  // reads 350
    input.TouchDown(1, {100, 100});
    Feed();
    input.TouchMove(1, {100, 101});
    Feed();
    EXPECT_NEAR(Pitch(), 60.0f, 1e-3);  // 350 clamped into [-60, 60]
    input.TouchMove(1, {100, 90000});
    Feed();
    EXPECT_NEAR(Pitch(), -60.0f, 1e-3);
}

class CameraTest : public PlayerRigTest {
protected:
    CameraTest() {
        controller = &camera->GetObject().AddComponent<ThirdPersonCameraController>();
        auto& head = Create("Head", &player->GetTransform());
        head.GetTransform().SetLocalPosition({0, 1.5f, 0});
        controller->target = &head.GetTransform();
    }
    Vec3 ToTarget() const {
        return glm::normalize(controller->target->Position() - camera->GetTransform().Position());
    }
    ThirdPersonCameraController* controller = nullptr;
};

TEST_F(CameraTest, LookAtReplacesEarlierTurnsOfItsCameraEveryFrame) {
    const Vec2 at = Centre(kFieldMin, kFieldSize);
    PressAt(at);
    // Drag up and right: MyScriptMovement pitches this camera and turns the player.
    for (int i = 0; i < 10; ++i) {
        input.SetPointer(at + Vec2(5.0f * (i + 1), 5.0f * (i + 1)));
        Step();
        const Vec3 f = camera->GetTransform().Forward();
        EXPECT_NEAR(glm::dot(f, ToTarget()), 1.0f, 1e-5) << i;
        EXPECT_NEAR(camera->GetTransform().Right().y, 0.0f, 1e-5) << "no roll, world up kept";
    }
    EXPECT_GT(engine::math::AngleDifference(0, player->GetTransform().EulerAngles().y), 10.0f);
}

TEST_F(CameraTest, LogsTheRotationsXEveryFrame) {
    log.Clear();
    Step(3);
    int numbers = 0;
    for (const auto& t : log.Texts()) numbers += !t.empty() && (std::isdigit(t[0]) || t[0] == '-');
    EXPECT_EQ(numbers, 3);
}

TEST_F(CameraTest, WithoutATargetTheSmallTurnRepeatsWhileXIsOutsideItsBand) {
    controller->target.Reset();
    camera->GetTransform().SetParent(nullptr);
    camera->GetTransform().SetRotation(engine::Quat(0.954f, 0.3f, 0, 0));  // x = 0.3
    const engine::Quat before = camera->GetTransform().Rotation();
    Step();
    const engine::Quat after = camera->GetTransform().Rotation();
    EXPECT_NEAR(engine::math::Angle(before * engine::math::Euler(1, 1, 0), after), 0, 1e-2);
    for (int i = 0; i < 400 && camera->GetTransform().Rotation().x > 0.25f; ++i) Step();
    const engine::Quat settled = camera->GetTransform().Rotation();
    EXPECT_LE(settled.x, 0.25f);
    Step(5);
    EXPECT_NEAR(engine::math::Angle(settled, camera->GetTransform().Rotation()), 0, 1e-3)
        << "stops inside the band";
}

}  // namespace
