#include "kit/movement/first_person_controller.h"

#include <gtest/gtest.h>

#include "support/movement_fixture.h"

namespace {

using engine::Vec3;
using Tarrow::FirstPersonController;

class ControllerTest : public kit_testing::MovementTest {};

// The walk is per physics step, so a second of walking covers the same
// ground whatever the frame rate.
TEST_F(ControllerTest, WalkingCoversTheSameGroundAtEveryFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        engine::SceneObject& p = Player();
        PhysicsSteps(3);  // settle on the floor
        const Vec3 start = Feet();
        Hold(0, 1);
        Simulate(1, 1.0f / fps);
        Hold(0, 0);
        const Vec3 walked = Feet() - start;
        EXPECT_NEAR(walked.z, 4.25f, 4.25f * Dt() + 1e-3f);  // within one physics step
        EXPECT_NEAR(walked.x, 0, 5e-3f);
        EXPECT_NEAR(walked.y, 0, 0.03f);  // the capsule keeps a skin width off the floor
        EXPECT_TRUE(FirstPersonController::isGrounded);
        runtime.Destroy(p);
        Step();
    }
}

}  // namespace
