#include "kit/movement/first_person_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/math/interpolate.h"
#include "kit/health/player_character.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "support/movement_fixture.h"

namespace {

using engine::Key;
using engine::Vec3;
using Tarrow::FirstPersonController;

class ControllerTest : public kit_testing::MovementTest {
protected:
    // Steps until the player stands on the floor.
    void Settle() { PhysicsSteps(3); }
    // Ground covered per second over `steps` physics steps, after one step for the input to arrive.
    float MeasuredSpeed(int steps = 25) {
        PhysicsSteps(1);
        const Vec3 start = Feet();
        PhysicsSteps(steps);
        const Vec3 d = Feet() - start;
        return std::hypot(d.x, d.z) / (static_cast<float>(steps) * Dt());
    }
    // The highest the feet get over `steps` physics steps.
    float PeakOver(int steps) {
        float peak = Feet().y;
        for (int i = 0; i < steps; ++i) {
            PhysicsSteps(1);
            peak = std::max(peak, Feet().y);
        }
        return peak;
    }
};

class WalkAtFrameRate : public ControllerTest, public ::testing::WithParamInterface<float> {};

// The walk is per physics step, so a second of walking covers the same
// ground whatever the frame rate.
TEST_P(WalkAtFrameRate, CoversTheSameGroundInOneSecond) {
    const float frame = 1.0f / GetParam();
    Player();
    Settle();
    Hold(0, 1);
    Step(1, frame);  // the input manager publishes the key
    const Vec3 start = Feet();
    Simulate(1, frame);
    const Vec3 walked = Feet() - start;
    EXPECT_NEAR(walked.z, 4.25f, 4.25f * Dt() + 1e-3f);  // within one physics step
    EXPECT_NEAR(walked.x, 0, 5e-3f);
    EXPECT_NEAR(walked.y, 0, 0.03f);  // the capsule keeps a skin width off the floor
    EXPECT_TRUE(FirstPersonController::isGrounded);
    EXPECT_TRUE(FirstPersonController::isMoving);
}
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, WalkAtFrameRate, ::testing::Values(30.0f, 60.0f, 144.0f));

struct RunCase {
    const char* name;
    int horizontal, vertical;
    bool crouched, canRun;
    float weaponSpeed;  // the weapon view's factor
    bool running;
    float speed;
};

class RunRule : public ControllerTest, public ::testing::WithParamInterface<RunCase> {};

// Run is held in every case: only forward, standing and allowed runs.
TEST_P(RunRule, RunsOnlyForwardStandingAndAllowed) {
    const RunCase& c = GetParam();
    Player();
    controller->canRun = c.canRun;
    Tarrow::FirstPersonWeaponSway::moveSpeed = c.weaponSpeed;
    Settle();
    if (c.crouched) {
        Tap(Key::C);
        PhysicsSteps(30);
        ASSERT_TRUE(FirstPersonController::isCrouched);
    }
    Run(true);
    Hold(c.horizontal, c.vertical);
    Step();
    EXPECT_NEAR(MeasuredSpeed(), c.speed, 0.02f);
    EXPECT_EQ(FirstPersonController::isRunning, c.running);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRule,
    ::testing::Values(RunCase{"Forward", 0, 1, false, true, 1, true, 8.75f},
                      RunCase{"ForwardWithAHeavyWeapon", 0, 1, false, true, 0.8f, true, 8.75f * 0.8f},
                      RunCase{"Backwards", 0, -1, false, true, 1, false, 4.25f * 0.6f},
                      RunCase{"Sideways", 1, 0, false, true, 1, false, 4.25f * 0.7f},
                      RunCase{"Crouched", 0, 1, true, true, 0.8f, false, 4.25f * 0.45f * 0.8f},
                      RunCase{"NotAllowed", 0, 1, false, false, 1, false, 4.25f}),
    [](const auto& param) { return std::string(param.param.name); });

// The ironsight on its way in and once in: run held, the player walks.
TEST_F(ControllerTest, NoRunWhileTheIronsightZoomsOrIsZoomed) {
    Player();
    engine::SceneObject& pivot = Create("Pivot", camera);
    auto& view = Create("Weapon", &pivot.GetTransform()).AddComponent<Tarrow::FirstPersonWeaponSway>();
    view.zoomPos = {0, -0.1f, 0.2f};
    view.ironsightSmoothing = 40;  // slow enough to walk a while on the way in
    Settle();
    Run(true);
    Hold(0, 1);
    view.StartRoutine("IronsightZoomming");
    Step();
    ASSERT_TRUE(Tarrow::FirstPersonWeaponSway::ironsightZooming());
    EXPECT_NEAR(MeasuredSpeed(10), 4.25f, 0.02f);
    EXPECT_FALSE(FirstPersonController::isRunning);
    Simulate(5);
    ASSERT_TRUE(Tarrow::FirstPersonWeaponSway::ironsightZoomed());
    EXPECT_NEAR(MeasuredSpeed(), 4.25f, 0.02f);
    EXPECT_FALSE(FirstPersonController::isRunning);
}

TEST_F(ControllerTest, CrouchLowersTheCameraAndStandsUpOnlyWithHeadRoom) {
    Player();
    Settle();
    Step();
    EXPECT_NEAR(camera->LocalPosition().y, 3.0f, 1e-4f);  // 2 x 1 + 1

    Tap(Key::C);
    EXPECT_TRUE(FirstPersonController::isCrouched);
    Simulate(1);
    EXPECT_FLOAT_EQ(capsule->height, 1.25f);
    EXPECT_NEAR(camera->LocalPosition().y, 2.25f, 1e-4f);  // 2 x 0.625 + 1

    // 1.5 m up: above the crouched head, within the stand-up probe (0.75 + 0.5 + 0.5).
    engine::SceneObject& ceiling = Ground("Ceiling", "plain", {0, 2, 0}, {4, 1, 4});
    Tap(Key::C);
    EXPECT_EQ(FirstPersonController::floorHit().collider, ceiling.GetComponent<engine::BoxCollider>());
    Simulate(1);
    EXPECT_TRUE(FirstPersonController::isCrouched);
    EXPECT_FLOAT_EQ(capsule->height, 1.25f);

    // Out from under it, jump stands up instead of jumping.
    runtime.Destroy(ceiling);
    Step();
    Tap(Key::Space);
    EXPECT_FALSE(FirstPersonController::isCrouched);
    const float peak = PeakOver(40);
    EXPECT_LT(peak, 0.05f);
    EXPECT_FLOAT_EQ(capsule->height, 2);
    EXPECT_NEAR(camera->LocalPosition().y, 3.0f, 1e-4f);
}

TEST_F(ControllerTest, JumpsOnlyFromTheGround) {
    Player();
    Settle();
    const int landings = recorder->Count("land");  // the first touch of the floor counts as one
    const float ground = Feet().y;
    Tap(Key::Space);
    PhysicsSteps(5);
    ASSERT_FALSE(FirstPersonController::isGrounded);
    EXPECT_TRUE(FirstPersonController::isJumping);
    // 5 m/s up against twice the gravity: about 0.64 m.
    Tap(Key::Space);  // in the air: ignored
    const float rise = PeakOver(60) - ground;
    EXPECT_NEAR(rise, 25 / (4 * 9.81f), 0.08f);
    EXPECT_TRUE(FirstPersonController::isGrounded);
    EXPECT_FALSE(FirstPersonController::isJumping);
    EXPECT_EQ(recorder->Count("jump"), 1);
    EXPECT_EQ(recorder->Count("land"), landings + 1);

    // Grounded again, the next press jumps as high.
    const float again = Feet().y;
    Tap(Key::Space);
    EXPECT_NEAR(PeakOver(60) - again, rise, 0.03f);
    EXPECT_EQ(recorder->Count("jump"), 2);
}

struct FallCase {
    float height;  // of the feet above the floor at the start
    int damage;
};

class FallDamage : public ControllerTest, public ::testing::WithParamInterface<FallCase> {};

// The fall counts from its first step to the last position in the air (the
// landing is seen a step later), a little less than the drop: from 5 m that
// is 4.944 m, 17.3 points, 17. Exactly 3 m never hurts.
TEST_P(FallDamage, HurtsThePlayerCharacterByTheHeight) {
    auto& health = Player({0, GetParam().height, 0}).AddComponent<Tarrow::PlayerCharacter>();
    const int before = health.CurrentHealth();
    Simulate(3);
    EXPECT_TRUE(FirstPersonController::isGrounded);
    EXPECT_FALSE(FirstPersonController::isFalling);
    EXPECT_EQ(before - health.CurrentHealth(), GetParam().damage);
}
INSTANTIATE_TEST_SUITE_P(Heights, FallDamage,
                         ::testing::Values(FallCase{2, 0}, FallCase{3, 0}, FallCase{3.5f, 12},
                                           FallCase{5, 17}, FallCase{8, 27}, FallCase{12, 41}));

// A ladder against the side of a 3 m platform: walking into it climbs, and
// at the top the forward push carries the player over onto the platform.
TEST_F(ControllerTest, ClimbsALadderAndLeavesItAtTheTop) {
    LadderUpAPlatform();
    Player();
    Settle();
    Hold(0, 1);
    bool climbed = false;
    for (int i = 0; i < 400 && !(climbed && !FirstPersonController::isClimbing); ++i) {
        PhysicsSteps(1);
        climbed = climbed || FirstPersonController::isClimbing;
    }
    EXPECT_GT(Feet().y, 3);  // off the ladder above the platform's edge
    PhysicsSteps(40);        // on across the platform
    EXPECT_TRUE(climbed);
    EXPECT_FALSE(FirstPersonController::isClimbing);
    EXPECT_TRUE(FirstPersonController::isGrounded);
    EXPECT_NEAR(Feet().y, 3, 0.05f);
    EXPECT_GT(Feet().z, 3);
}

// The character's death steps run at once; its body goes at the end of the frame.
TEST_F(ControllerTest, TheCharactersDeathStopsTheController) {
    auto& health = Player().AddComponent<Tarrow::PlayerCharacter>();
    Settle();
    health.Kill();
    EXPECT_FALSE(controller->IsEnabled());
    EXPECT_FLOAT_EQ(capsule->height, 0.1f);
    EXPECT_FLOAT_EQ(capsule->radius, 0.1f);
}

TEST_F(ControllerTest, PitchStopsAtTheLimit) {
    Player();
    for (int i = 0; i < 120; ++i) {
        input.SetPointer({100, 100 + 10.0f * static_cast<float>(i)});
        Step();
    }
    const float pitch = engine::math::AngleDifference(0, camera->LocalEulerAngles().x);
    EXPECT_NEAR(pitch, -65, 0.5f);  // looking up
}

}  // namespace
