#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/movement/footstep_sfx_manager.h"
#include "kit/settings/game_settings.h"
#include "support/movement_fixture.h"

namespace {

using engine::Vec3;

class FootstepsTest : public kit_testing::MovementTest {
protected:
    FootstepsTest() {
        Player();
        GiveSurfaceSounds();
    }
    // The clips of the footsteps played while the feet were in [fromZ, toZ).
    std::vector<std::string> StepsBetween(float fromZ, float toZ) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < recorder->calls.size(); ++i)
            if (recorder->calls[i].kind == "step" && stepZ[i] >= fromZ && stepZ[i] < toZ)
                out.push_back(recorder->calls[i].clip);
        return out;
    }
    // Walks forward one physics step at a time, noting where each call was made.
    void WalkFor(int steps) {
        Hold(0, 1);
        for (int i = 0; i < steps; ++i) {
            PhysicsSteps(1);
            while (stepZ.size() < recorder->calls.size()) stepZ.push_back(Feet().z);
        }
    }
    std::vector<float> stepZ;
};

// A step plays each time the head-bob cycle passes the next mark, half a
// cycle after the last one.
TEST_F(FootstepsTest, StepsArePacedByTheHeadBobCycle) {
    WalkFor(150);
    std::vector<float> cycles;
    for (const auto& c : recorder->calls)
        if (c.kind == "step") cycles.push_back(c.cycle);
    ASSERT_GE(cycles.size(), 4u);
    // 4.25 m/s strides 1.08 cycles a second: a step every 0.5 cycle is one
    // every 0.46 s, and a cycle mark is passed within one physics step.
    const float perStep = 4.25f / (4.25f * 0.35f + 1) / 1.5f * Dt();
    for (size_t i = 1; i < cycles.size(); ++i) {
        EXPECT_GT(cycles[i] - cycles[i - 1], 0.5f);
        EXPECT_LT(cycles[i] - cycles[i - 1], 0.5f + 2 * perStep);
    }
}

// Stone underfoot alternates its two clips strictly; a metal plate plays
// its own; a plate of no surface plays the generic ones.
TEST_F(FootstepsTest, StepsSoundLikeTheSurfaceUnderfoot) {
    // A step every 1.96 m.
    Ground("Metal", "metal", {0, 0.05f, 15}, {4, 0.1f, 10});  // z 10 .. 20
    Ground("Plain", "plain", {0, 0.05f, 25}, {4, 0.1f, 10});  // z 20 .. 30
    WalkFor(350);                                             // about 30 m
    ASSERT_GT(Feet().z, 29);

    const std::vector<std::string> stone = StepsBetween(-1, 9.5f);
    ASSERT_GE(stone.size(), 3u);
    for (size_t i = 0; i < stone.size(); ++i) {
        EXPECT_TRUE(stone[i] == "thud" || stone[i] == "clang") << stone[i];
        if (i > 0) {
            EXPECT_NE(stone[i], stone[i - 1]);
        }
    }
    const std::vector<std::string> metal = StepsBetween(10.5f, 19.5f);
    ASSERT_GE(metal.size(), 2u);
    for (const std::string& clip : metal) EXPECT_EQ(clip, "long");
    const std::vector<std::string> plain = StepsBetween(20.5f, 29.5f);
    ASSERT_GE(plain.size(), 2u);
    for (const std::string& clip : plain) EXPECT_EQ(clip, "clang");
}

// Off the ground on a ladder, the ladder's own two clips alternate on the
// player's source at the head-bob pace, and the floor's are not played.
TEST_F(FootstepsTest, OnALadderItsOwnClipsPlayOnThePlayersSourcePacedByTheCycle) {
    Tarrow::Ladder& ladder = LadderUpAPlatform();
    const engine::Ref<engine::AudioClip> rung = Asset<engine::AudioClip>("long");
    const engine::Ref<engine::AudioClip> creak = Asset<engine::AudioClip>("clang");
    ladder.footstepSounds = {rung, creak};
    Hold(0, 1);
    std::vector<float> cycles;  // of the ladder's steps
    int floorStepsWhileClimbing = 0;
    bool climbed = false;
    for (int i = 0; i < 400 && !(climbed && !Tarrow::FirstPersonController::isClimbing); ++i) {
        const engine::AudioClip* first = ladder.footstepSounds[0].Get();
        const int floorSteps = recorder->Count("step");
        const int sounding = audio->OneShotCount();
        PhysicsSteps(1);
        const bool inTheAir =
            Tarrow::FirstPersonController::isClimbing && !Tarrow::FirstPersonController::isGrounded;
        climbed = climbed || inTheAir;
        if (inTheAir) floorStepsWhileClimbing += recorder->Count("step") - floorSteps;
        // With two clips every step swaps them: the one played moves to slot 0.
        if (ladder.footstepSounds[0].Get() != first) {
            cycles.push_back(Tarrow::CameraHeadBob::headBobCycle);
            EXPECT_GT(audio->OneShotCount(), sounding) << "on the player's source";
        }
    }
    ASSERT_TRUE(climbed);
    ASSERT_GE(cycles.size(), 3u);
    for (size_t i = 1; i < cycles.size(); ++i) {
        EXPECT_GT(cycles[i] - cycles[i - 1], 0.5f);
        EXPECT_LT(cycles[i] - cycles[i - 1], 0.6f);
    }
    EXPECT_EQ(floorStepsWhileClimbing, 0);
    ASSERT_NE(Tarrow::GameSettings::SFXOutput(), nullptr);
    EXPECT_EQ(audio->output.Get(), Tarrow::GameSettings::SFXOutput()) << "lent to the ladder";
}

TEST_F(FootstepsTest, FewerThanTwoClipsStaySilent) {
    recorder->target->surfaces[0].footstepSounds.resize(1);
    WalkFor(100);
    EXPECT_GE(recorder->Count("step"), 2);
    EXPECT_EQ(recorder->targetAudio->clip.Get(), nullptr);
    EXPECT_EQ(recorder->targetAudio->OneShotCount(), 0);
}

}  // namespace
