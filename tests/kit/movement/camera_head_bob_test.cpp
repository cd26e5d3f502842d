/*
 * Moves an object at a chosen velocity and checks the bob values that CameraHeadBob publishes in
 * static fields. The tests write the ground and ladder flags straight into FirstPersonController's
 * static fields, and the object carries no controller of its own. Mover shifts the position in
 * each physics step, and the bob works out the speed from that movement.
 */
#include "kit/movement/camera_head_bob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kit/movement/first_person_controller.h"
#include "support/kit_fixture.h"

namespace {

using engine::Vec3;
using Tarrow::CameraHeadBob;
using Tarrow::FirstPersonController;

// Moves its object by `velocity` every physics step, before the head bob measures it.
class Mover : public engine::Component {
public:
    Vec3 velocity{0};
    void PhysicsStep() override {
        GetTransform().SetPosition(GetTransform().Position() + velocity * GetRuntime().GetTime().fixedDelta);
    }
};

class HeadBobTest : public kit_testing::KitTest {
protected:
    HeadBobTest() {
        engine::SceneObject& o = Create("Player");
        mover = &o.AddComponent<Mover>();
        bob = &o.AddComponent<CameraHeadBob>();
    }

    Mover* mover = nullptr;
    CameraHeadBob* bob = nullptr;
};

// For example, Airborne moves at (4, -3, 0): the fall is ignored, the horizontal 4 is quartered,
// and 1 is counted. Climbing counts its vertical 1 four times, giving 4.
struct CycleCase {
    const char* name;
    bool grounded, climbing;
    Vec3 velocity;
    float speed;  // what the cycle counts: the walk, a quarter in the air, four times on a ladder
};

class CycleRate : public HeadBobTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleRate, GrowsByTheStrideOfTheMeasuredSpeed) {
    const CycleCase& c = GetParam();
    FirstPersonController::isGrounded = c.grounded;
    FirstPersonController::isClimbing = c.climbing;
    mover->velocity = c.velocity;
    // One step goes by first, so that the bob's first measurement at this velocity stays out of
    // the counted span.
    PhysicsSteps(1);
    const float start = CameraHeadBob::headBobCycle;
    PhysicsSteps(50);
    // The stride lengthens with speed, so the cycle grows less than in proportion. Walking at 4.25
    // gives 4.25 / 2.4875 / 1.5, about 1.139 cycles in the 50 steps that make up a second.
    const float perSecond = c.speed / (c.speed * 0.35f + 1) / 1.5f;
    EXPECT_NEAR(CameraHeadBob::headBobCycle - start, perSecond, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Cases, CycleRate,
                         ::testing::Values(CycleCase{"Standing", true, false, Vec3(0), 0},
                                           CycleCase{"Walking", true, false, Vec3(0, 0, 4.25f), 4.25f},
                                           CycleCase{"Airborne", false, false, Vec3(4, -3, 0), 1},
                                           CycleCase{"Climbing", false, true, Vec3(0, 1, 0), 4},
                                           CycleCase{"FallingStraightDown", false, false, Vec3(0, -5, 0), 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HeadBobTest, SwayFadesOutWhenThePlayerStops) {
    FirstPersonController::isGrounded = true;
    mover->velocity = {0, 0, 4};
    float sway = 0;
    for (int i = 0; i < 300; ++i) {
        PhysicsSteps(1);
        // The sway swings to both sides, so the largest absolute value over the run is kept.
        sway = std::max(sway, std::abs(CameraHeadBob::xPos));
    }
    EXPECT_GT(sway, 0.07f);  // near the full 0.075 once faded in
    EXPECT_LE(sway, 0.075f);
    mover->velocity = Vec3(0);
    PhysicsSteps(1);
    const float cycle = CameraHeadBob::headBobCycle;
    // After 500 steps about 0.00004 of the sway is left (0.98 to the power 500), far inside the
    // tolerances below. The cycle must not move at all meanwhile, hence the exact comparison.
    PhysicsSteps(500);  // the fade falls by 2 % a step
    EXPECT_EQ(CameraHeadBob::headBobCycle, cycle);
    EXPECT_NEAR(CameraHeadBob::xPos, 0, 1e-4f);
    EXPECT_NEAR(CameraHeadBob::yTilt, 0, 1e-3f);
    EXPECT_NEAR(CameraHeadBob::yPos, 0, 1e-4f);
}

TEST_F(HeadBobTest, ALandingSwingsTheSpringToItsLimitAndItSettles) {
    mover->velocity = {0, -12, 0};
    PhysicsSteps(10);
    mover->velocity = Vec3(0);  // the ground stops the fall
    FirstPersonController::isGrounded = true;
    float lowest = 0, lowestY = 0;
    for (int i = 0; i < 20; ++i) {
        PhysicsSteps(1);
        // The lowest point may fall on any of these steps, so each one is sampled.
        lowest = std::min(lowest, CameraHeadBob::xTilt);
        lowestY = std::min(lowestY, CameraHeadBob::yPos);
    }
    // Tilt and height come from the same spring value, limited to 0.32: times 35 for the tilt,
    // times 2 for the height, which gives -0.64.
    EXPECT_FLOAT_EQ(lowest, -0.32f * 35);  // 11.2 degrees
    EXPECT_FLOAT_EQ(lowestY, -0.32f * 2);
    PhysicsSteps(100);
    EXPECT_EQ(CameraHeadBob::xTilt, 0);
}

TEST_F(HeadBobTest, EnablingClearsThePublishedValuesOnly) {
    FirstPersonController::isGrounded = true;
    mover->velocity = {0, 0, 4};
    PhysicsSteps(60);
    // Without a cycle above zero here, the zero expected after enabling would prove nothing.
    ASSERT_GT(CameraHeadBob::headBobCycle, 0);
    bob->SetEnabled(false);
    bob->SetEnabled(true);
    // Read before another physics step runs, so the zeros come from the enabling itself.
    EXPECT_EQ(CameraHeadBob::headBobCycle, 0);
    EXPECT_EQ(CameraHeadBob::xPos, 0);
    PhysicsSteps(1);
    // The fade carried on, so the sway is back at once.
    EXPECT_GT(std::abs(CameraHeadBob::yTilt) + std::abs(CameraHeadBob::xPos), 0.01f);
}

}  // namespace
