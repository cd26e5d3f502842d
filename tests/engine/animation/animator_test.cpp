/*
 * Drives an Animator through simulated frames and checks damped parameters, state changes,
 * playback time and the log lines for wrong names. The fixture builds one controller asset and
 * puts it, or null, on a new object; a test then sets parameters, steps the runtime and reads the
 * state back. Transitions are looked for only after a step. With a null controller there are no
 * states, and a parameter comes into being on its first set.
 */
#include "engine/animation/animator.h"

#include "support/fixture.h"

namespace {

using namespace engine;

class AnimatorTest : public testing_support::RuntimeTest {
protected:
    // Idle -> Walk when Speed > 0.1 (blend 0.2 s), Walk -> Idle when Speed < 0.1,
    // any state -> Attack on the trigger, Attack -> Idle after it has played once.
    AnimatorController& MakeController() {
        auto& c = runtime.Assets().Add<AnimatorController>("Zombie");
        // The third value is the default: Grounded starts at 1 and so reads true before anything
        // sets it.
        c.parameters = {{"Speed", ParameterType::Float, 0},
                        {"Grounded", ParameterType::Bool, 1},
                        {"Attack", ParameterType::Trigger, 0},
                        {"Stance", ParameterType::Int, 0}};
        c.states = {{"Idle", 1, 1, true, ""}, {"Walk", 0.5f, 1, true, ""}, {"Attack", 0.5f, 1, false, ""}};
        // The last number in each entry is the blend time. Attack -> Idle has no condition; it
        // waits for exit time 1, one full pass through the 0.5 s Attack state.
        c.transitions = {
            {false, "Idle", "Walk", {{"Speed", ConditionMode::Greater, 0.1f}}, false, 1, 0.2f, false},
            {false, "Walk", "Idle", {{"Speed", ConditionMode::Less, 0.1f}}, false, 1, 0, false},
            {true, "", "Attack", {{"Attack", ConditionMode::IsTrue, 0}}, false, 1, 0, false},
            {false, "Attack", "Idle", {}, true, 1, 0, false},
        };
        return c;
    }
    Animator& MakeAnimator(AnimatorController* c) {
        auto& a = Create("Zombie").AddComponent<Animator>();
        a.controller = c;
        return a;
    }
};

TEST_F(AnimatorTest, DampedFloatApproachesTargetOverDampTime) {
    struct Case {
        float dampTime;
        float dt;
    };
    // Damping must follow elapsed time, not the number of calls: 0.1 s at 1/60 s is about 6 steps,
    // 0.3 s at 0.02 s about 15, and both must reach the same share.
    for (const Case k : {Case{0.1f, 1 / 60.0f}, Case{0.5f, 1 / 60.0f}, Case{0.3f, 0.02f}}) {
        SCOPED_TRACE(k.dampTime);
        // A new animator for each case, so that no value or damping speed carries over.
        Animator& a = MakeAnimator(nullptr);
        a.SetFloat("Forward", 0);
        float previous = 0, atDampTime = -1;
        for (float t = k.dt; t < 8 * k.dampTime; t += k.dt) {
            a.SetFloat("Forward", 1, k.dampTime, k.dt);
            const float v = a.GetFloat("Forward");
            EXPECT_GE(v, previous);  // moves one way only
            EXPECT_LE(v, 1.0f);      // never overshoots
            previous = v;
            // Takes the first value at or past the damp time; -1 means not taken yet. A critically
            // damped spring with rate 2 / dampTime stands at 1 - 3e^-2 = 0.594 there, and the
            // tolerance allows for a step that lands a little late.
            if (atDampTime < 0 && t >= k.dampTime) atDampTime = v;
        }
        // A critically damped spring covers about 60 % in its smooth time.
        EXPECT_NEAR(atDampTime, 0.59f, 0.08f);
        EXPECT_GT(previous, 0.99f);
    }
}

TEST_F(AnimatorTest, UndampedSetIsImmediateAndOverridesDamping) {
    Animator& a = MakeAnimator(nullptr);
    a.SetFloat("Turn", 1, 0.1f, 0.02f);
    EXPECT_LT(a.GetFloat("Turn"), 0.5f);
    // The form without a damp time jumps to the value from wherever damping had got to.
    a.SetFloat("Turn", -3);
    EXPECT_FLOAT_EQ(a.GetFloat("Turn"), -3);
}

TEST_F(AnimatorTest, TransitionReportsTargetStateOnlyAfterItsDuration) {
    Animator& a = MakeAnimator(&MakeController());
    Step();
    EXPECT_TRUE(a.IsInState("Idle"));
    a.SetFloat("Speed", 0.5f);
    Step();
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(a.NextStateName(), "Walk");
    Simulate(0.25f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.IsInState("Walk"));
    a.SetFloat("Speed", 0);
    Step();
    EXPECT_TRUE(a.IsInState("Idle"));  // no duration: at once
}

TEST_F(AnimatorTest, TriggerFromAnyStateIsConsumedAndExitTimeReturns) {
    Animator& a = MakeAnimator(&MakeController());
    a.SetTrigger("Attack");
    Step();
    EXPECT_TRUE(a.IsInState("Attack"));
    // No trigger is set before this step. Two frames of 1/60 s in a 0.5 s state give a normalised
    // time of about 0.07.
    Step();
    EXPECT_TRUE(a.IsInState("Attack")) << "the trigger must be used up, not re-enter every frame";
    EXPECT_LT(a.NormalizedTime(), 0.2f);
    // With the two steps above this makes 0.483 s, just short of the 0.5 s state; the next 0.1 s
    // goes past its end.
    Simulate(0.45f);
    EXPECT_TRUE(a.IsInState("Attack"));
    Simulate(0.1f);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, NormalisedTimeFollowsLengthAndSpeed) {
    Animator& a = MakeAnimator(&MakeController());
    a.speed = 2;
    Simulate(0.25f, 0.05f);
    EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-4f);  // Idle is 1 s long, played at double speed
    // Play enters the state at once, at the given share of its length, with no step in between.
    a.Play("Walk", 0.25f);
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ParameterDefaultsAndTypes) {
    Animator& a = MakeAnimator(&MakeController());
    EXPECT_TRUE(a.GetBool("Grounded"));
    a.SetInteger("Stance", 2);
    EXPECT_EQ(a.GetInteger("Stance"), 2);
    a.SetBool("Grounded", false);
    EXPECT_FALSE(a.GetBool("Grounded"));
}

TEST_F(AnimatorTest, UnknownNamesLogOneLineEachAndAreIgnored) {
    Animator& a = MakeAnimator(&MakeController());
    a.SetFloat("Sped", 1);
    // The same wrong name again, here with damping, must not add a second log line; neither may
    // the two reads below.
    a.SetFloat("Sped", 2, 0.1f, 0.02f);
    EXPECT_FLOAT_EQ(a.GetFloat("Sped"), 0);
    a.SetBool("Speed", true);  // wrong type
    a.Play("Flying");
    EXPECT_FALSE(a.HasParameter("Sped"));
    EXPECT_EQ(log.Count("Animator on 'Zombie': no parameter named 'Sped'"), 1);
    EXPECT_EQ(log.Count("Animator on 'Zombie': parameter 'Speed' is a Float, not a Bool"), 1);
    EXPECT_EQ(log.Count("Animator on 'Zombie': no state named 'Flying'"), 1);
    EXPECT_TRUE(a.IsInState("Idle"));
    // The refused SetBool must leave the default 0, not store true as 1.
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0);
}

TEST_F(AnimatorTest, WithoutControllerParametersAreCreatedOnFirstSet) {
    Animator& a = MakeAnimator(nullptr);
    a.SetFloat("MyAttack", 65);
    a.SetBool("FireGun", true);
    Step();
    EXPECT_FLOAT_EQ(a.GetFloat("MyAttack"), 65);
    EXPECT_TRUE(a.GetBool("FireGun"));
    EXPECT_EQ(a.CurrentStateName(), "");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
