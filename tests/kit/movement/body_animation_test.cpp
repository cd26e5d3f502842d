/*
 * Puts a BodyAnimation on a child of the player, feeds it held and tapped input, and reads the
 * result from the ClipPlayer's states and the body's yaw. The fixture registers one-second clips
 * under the names of the fields they fill, so a test can look a state up by name. Checks after a
 * few steps catch a fade midway, those after many steps see it settled.
 */
#include "kit/movement/body_animation.h"

#include <gtest/gtest.h>

#include "engine/math/interpolate.h"
#include "support/movement_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Key;
using Tarrow::BodyAnimation;

class BodyAnimationTest : public kit_testing::MovementTest {
protected:
    BodyAnimationTest() {
        Player();
        engine::SceneObject& o = Create("Body", &player->GetTransform());
        clips = &o.AddComponent<engine::ClipPlayer>();
        // The first element spells out std::pair to give the list its type; the bare braces after
        // it convert to that type.
        for (auto [field, name] : {std::pair{&BodyAnimation::idle, "idle"},
                                   {&BodyAnimation::walk, "walk"},
                                   {&BodyAnimation::run, "run"},
                                   {&BodyAnimation::strafeRight, "strafeRight"},
                                   {&BodyAnimation::crouch, "crouch"},
                                   {&BodyAnimation::falling, "falling"}}) {
            AnimationClip& clip = runtime.Assets().Add<AnimationClip>(name);
            clip.length = 1;
            clips->AddClip(&clip);
            // The body does not exist yet, so each field is kept with its clip until it does.
            pending.emplace_back(field, &clip);
        }
        body = &o.AddComponent<BodyAnimation>();
        for (auto [field, clip] : pending) body->*field = clip;
        PhysicsSteps(3);
    }
    // The name must be one the constructor added, as the looked-up pointer is dereferenced
    // directly.
    const engine::ClipPlayer::ClipState& State(const char* name) { return *clips->State(name); }
    float Yaw() const { return engine::math::AngleDifference(0, body->GetTransform().LocalEulerAngles().y); }

    std::vector<std::pair<engine::Ref<AnimationClip> BodyAnimation::*, AnimationClip*>> pending;
    engine::ClipPlayer* clips = nullptr;
    BodyAnimation* body = nullptr;
};

TEST_F(BodyAnimationTest, CrossFadesToTheClipOfTheNewInput) {
    Step(30);
    EXPECT_EQ(State("idle").targetWeight, 1);
    EXPECT_NEAR(State("idle").weight, 1, 1e-4f);

    Hold(0, 1);
    Step(4);  // the input reaches the controller, the player moves
    EXPECT_EQ(State("walk").targetWeight, 1);
    EXPECT_FLOAT_EQ(State("walk").speed, 1.2f);
    EXPECT_GT(State("walk").weight, 0);
    EXPECT_LT(State("walk").weight, 1);  // fading in over a third of a second
    EXPECT_LT(State("idle").weight, 1);
    Step(30);
    EXPECT_NEAR(State("walk").weight, 1, 1e-4f);
    // Once faded out, the old clip is stopped, not merely left at weight zero.
    EXPECT_FALSE(State("idle").playing);

    // Forward is still held from above, so this turns the walk into a run.
    Run(true);
    Step(30);
    EXPECT_NEAR(State("run").weight, 1, 1e-4f);
    EXPECT_FLOAT_EQ(State("run").speed, 1.15f);

    Run(false);
    Hold(0, -1);
    Step(30);
    EXPECT_NEAR(State("walk").weight, 1, 1e-4f);
    EXPECT_FLOAT_EQ(State("walk").speed, -0.72f);  // played backwards
}

// The diagonal turns the body, a pure strafe leaves it where it was, and
// walking straight turns it back.
TEST_F(BodyAnimationTest, ADiagonalWalkTurnsTheBody) {
    Hold(1, 1);
    Step(60);
    EXPECT_NEAR(Yaw(), 35, 0.1f);
    Hold(1, 0);
    Step(30);
    EXPECT_NEAR(State("strafeRight").weight, 1, 1e-4f);
    EXPECT_FLOAT_EQ(State("strafeRight").speed, 0.8f);
    EXPECT_NEAR(Yaw(), 35, 0.1f);
    Hold(0, 1);
    Step(60);
    EXPECT_NEAR(Yaw(), 0, 0.1f);
}

TEST_F(BodyAnimationTest, FallsAndCrouchesWithTheController) {
    Tap(Key::Space);
    Step(3);
    // Three steps are too few to count on a finished fade, so the target is checked and not the
    // weight.
    EXPECT_EQ(State("falling").targetWeight, 1);
    // Leaves time for the jump to end before the crouch key is tapped.
    Step(60);
    Tap(Key::C);
    Step(30);
    EXPECT_NEAR(State("crouch").weight, 1, 1e-4f);
}

}  // namespace
