#include <gtest/gtest.h>

#include "game/player/player_rig.h"

using namespace testing_support;
using engine::Vec2;
using engine::Vec3;

namespace {

class MotorTest : public PlayerRigTest {
protected:
    engine::CharacterMotor& Motor() { return *player->GetComponent<engine::CharacterMotor>(); }
    engine::CapsuleCollider& Capsule() { return *player->GetComponent<engine::CapsuleCollider>(); }
    float Height() { return player->GetTransform().Position().y; }
    Vec2 JumpButton() const { return Centre(kJumpMin, kButtonSize); }
    Vec2 CrouchButton() const { return Centre(kCrouchMin, kButtonSize); }
};

TEST_F(MotorTest, JumpsOnlyWhenGroundedInTheGroundedState) {
    // An animation without a "Grounded" state: grounded, but no jump.
    auto& anim = *player->GetComponent<engine::Animator>();
    auto& other = runtime.Assets().Add<engine::AnimatorController>("NoGrounded");
    other.states.push_back({"Idle", 1, 1, true, ""});
    anim.controller = &other;
    Step(10);
    ASSERT_TRUE(Motor().IsGrounded());
    PressAt(JumpButton());
    Step(5);
    EXPECT_LT(Height(), 0.05f);
    // With the state there, the held button jumps as soon as the conditions hold.
    anim.controller = &MotorController();
    Step(10);
    EXPECT_GT(Height(), 0.5f);
    EXPECT_FALSE(Motor().IsGrounded());
    ReleaseAt(JumpButton());
    Simulate(2.0f);
    EXPECT_TRUE(Motor().IsGrounded());
    EXPECT_LT(Height(), 0.05f);
}

TEST_F(MotorTest, HoldingJumpInTheAirJumpsAgainOnlyAfterLanding) {
    Step(10);
    PressAt(JumpButton());
    float peak = 0;
    int takeOffs = 0;
    bool wasGrounded = true;
    for (int i = 0; i < 240; ++i) {  // four seconds with the button held
        Step();
        peak = std::max(peak, Height());
        if (wasGrounded && !Motor().IsGrounded()) ++takeOffs;
        wasGrounded = Motor().IsGrounded();
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_GE(takeOffs, 2);  // landed, then jumped again at once
    EXPECT_LE(takeOffs, 6);
}

TEST_F(MotorTest, ExtraAirborneGravityIsAForceOnTheBody) {
    auto& body = *player->GetComponent<engine::RigidBody>();
    struct Case {
        float mass, multiplier;
    };
    for (Case c : {Case{60, 2}, Case{1, 2}, Case{4, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.mass << " kg, multiplier " << c.multiplier);
        body.mass = c.mass;
        Motor().gravityMultiplier = c.multiplier;
        player->GetTransform().SetPosition({0, 0.02f, 0});
        body.SetVelocity(Vec3(0));
        Simulate(1.0f);
        ASSERT_TRUE(Motor().IsGrounded());
        PressAt(JumpButton());
        ReleaseAt(JumpButton());
        ASSERT_FALSE(Motor().IsGrounded());
        // Frames of one physics step each, high in the air and still rising.
        const float dt = runtime.GetTime().fixedDelta;
        const float before = body.Velocity().y;
        Step(10, dt);
        ASSERT_FALSE(Motor().IsGrounded());
        const float g = physics.Gravity().y;
        const float expected = (g + (c.multiplier - 1) * g / c.mass) * 10 * dt;
        EXPECT_NEAR(body.Velocity().y - before, expected, 1e-3f);
        Simulate(4.0f);  // down again
    }
}

TEST_F(MotorTest, LandsWalksAndJumpsAgainWithoutContinuousCollision) {
    player->GetComponent<engine::RigidBody>()->continuousCollision = false;
    for (int jump = 0; jump < 2; ++jump) {
        SCOPED_TRACE(jump);
        Simulate(0.5f);
        ASSERT_TRUE(Motor().IsGrounded());
        PressAt(JumpButton());
        Step(3);
        ReleaseAt(JumpButton());
        EXPECT_GT(Height(), 0.2f);
        ASSERT_FALSE(Motor().IsGrounded());
        Simulate(4.0f);
        EXPECT_TRUE(Motor().IsGrounded()) << "landed at " << Height();
        EXPECT_LT(Height(), 0.05f);
        // Walk: stick down, along the camera's forward.
        const float from = player->GetTransform().Position().z;
        PressAt(StickCentre() - Vec2(0, kStickSize.y * 0.5f));
        Simulate(1.0f);
        ReleaseAt(StickCentre());
        EXPECT_GT(player->GetTransform().Position().z - from, 0.5f);
    }
}

TEST_F(MotorTest, CrouchHalvesTheCapsuleOnlyOnTheGround) {
    Step(10);
    const float standing = Capsule().height;
    PressAt(CrouchButton());
    ReleaseAt(CrouchButton());
    Step(2);
    EXPECT_TRUE(Motor().IsCrouching());
    EXPECT_FLOAT_EQ(Capsule().height, standing / 2);
    EXPECT_FLOAT_EQ(Capsule().center.y, 0.45f);
    PressAt(CrouchButton());
    ReleaseAt(CrouchButton());
    Step(2);
    EXPECT_FALSE(Motor().IsCrouching());
    EXPECT_FLOAT_EQ(Capsule().height, standing);

    // In the air the crouch flag is passed but the capsule stays.
    PressAt(JumpButton());
    Step(3);
    ReleaseAt(JumpButton());
    ASSERT_FALSE(Motor().IsGrounded());
    PressAt(CrouchButton());
    ReleaseAt(CrouchButton());
    EXPECT_TRUE(control->crouch);
    EXPECT_FLOAT_EQ(Capsule().height, standing);
}

TEST_F(MotorTest, StaysCrouchedUnderALowCeiling) {
    // A slab 1.2 m above the ground, low enough to hit the standing capsule.
    auto& roof = Create("Roof");
    roof.GetTransform().SetPosition({0, 1.4f, 0});
    roof.AddComponent<engine::BoxCollider>().size = Vec3(4, 0.2f, 4);
    Step(10);
    EXPECT_TRUE(Motor().IsCrouching());
}

TEST_F(MotorTest, SetsTheAnimatorParametersItPromises) {
    Step(10);
    // Stick down: along the camera's forward, which is the character's own.
    PressAt(StickCentre() - Vec2(0, kStickSize.y * 0.5f));
    Simulate(1.0f);
    EXPECT_GT(player->GetTransform().Position().z, 0.5f);
    auto& anim = *player->GetComponent<engine::Animator>();
    EXPECT_TRUE(anim.GetBool("OnGround"));
    EXPECT_FALSE(anim.GetBool("Crouch"));
    EXPECT_GT(anim.GetFloat("Forward"), 0.1f);
    // The body keeps upright: the motor freezes its physical rotation.
    EXPECT_NEAR(player->GetTransform().Up().y, 1.0f, 1e-4);
}

}  // namespace
