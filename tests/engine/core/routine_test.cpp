/*
 * Tests coroutines that belong to a component and are resumed by the runtime's frames. Waiter's
 * routines leave marks before and after their waits, so the number of marks after a given number
 * of steps tells when each one resumed or ended. Routines are started either from a Routine value
 * or by a name registered in Describe, and they end by finishing, by throwing, by being stopped,
 * or with the deactivation or destruction of their object. A started routine runs at once up to
 * its first wait, so counts begin at one before any frame has passed.
 */
#include <gtest/gtest.h>

#include "support/fixture.h"

using engine::NextFrame;
using engine::Routine;
using engine::WaitSeconds;

namespace {

struct Waiter : engine::Component {
    std::vector<std::string> marks;
    uint64_t resumedFrame = 0;
    // Negative until a wait has ended, so it cannot be mistaken for a game time.
    double resumedAt = -1;

    Routine WaitThenMark(float seconds) {
        marks.push_back("begin");
        co_await WaitSeconds{seconds};
        resumedFrame = GetRuntime().GetTime().frameCount;
        resumedAt = GetRuntime().GetTime().gameTime;
        marks.push_back("end");
    }
    Routine Ticker() {
        // Never returns, so the routine lives until something stops it; that makes missing ticks a
        // sign of a stop.
        for (;;) {
            marks.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Tocker() {
        for (;;) {
            marks.push_back("tock");
            co_await NextFrame{};
        }
    }
    Routine Inner() {
        marks.push_back("inner");
        co_await WaitSeconds{0.1f};
        marks.push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        marks.push_back("outer done");
    }
    Routine Throws() {
        // Waiting first moves the exception out of StartRoutine and into a later frame, where the
        // runtime has to deal with it.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine Decal(std::string what) {
        marks.push_back(what);
        // Makes the function a coroutine even though it has nothing to wait for.
        co_return;
    }
    static void Describe(engine::ClassBuilder<Waiter>& c) {
        // Only names entered here can be started as text. WaitThenMark, Outer and Throws are not
        // entered, so the tests pass their Routine values instead.
        c.RoutineEntry("Ticker", &Waiter::Ticker);
        c.RoutineEntry("Tocker", &Waiter::Tocker);
        c.RoutineEntry("Decal", &Waiter::Decal);
    }
};

// Starts its waits from inside its own frame step, once.
struct FrameStarter : engine::Component {
    Waiter* waiter = nullptr;
    uint64_t startedFrame = 0;
    void Frame() override {
        // The frame number doubles as the "already started" mark. Zero can mean "not yet" because
        // the first frame is number 1, which the test using this asserts.
        if (startedFrame) return;
        startedFrame = GetRuntime().GetTime().frameCount;
        waiter->StartRoutine("Ticker");
        waiter->StartRoutine(waiter->WaitThenMark(0));
    }
};

class RoutineTest : public testing_support::RuntimeTest {
protected:
    Waiter& waiter = Create("w").AddComponent<Waiter>();
    int Count(const std::string& m) {
        return static_cast<int>(std::count(waiter.marks.begin(), waiter.marks.end(), m));
    }
};

TEST_F(RoutineTest, StartedRoutineRunsAtOnceUpToItsFirstWait) {
    waiter.StartRoutine(waiter.WaitThenMark(1));
    EXPECT_EQ(waiter.marks, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, WaitResumesOnTheFirstFrameAtOrAfterItsEnd) {
    // At 60 frames per second 0.7 s is reached on frame 42 exactly.
    waiter.StartRoutine(waiter.WaitThenMark(0.7f));
    Step(41);
    EXPECT_EQ(Count("end"), 0);
    Step();
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(waiter.resumedFrame, 42u);
    EXPECT_NEAR(waiter.resumedAt, 0.7, 1e-5);
}

TEST_F(RoutineTest, WaitNeverEndsWhileTimeScaleIsZero) {
    waiter.StartRoutine(waiter.WaitThenMark(0.5f));
    runtime.GetTime().timeScale = 0;
    Step(600);
    EXPECT_EQ(Count("end"), 0);
    runtime.GetTime().timeScale = 1;
    // Ten seconds' worth of frames at scale zero counted for nothing, so the full 0.5 s is still
    // to go: 30 frames at 60 per second.
    Step(30);
    EXPECT_EQ(Count("end"), 1);
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeInTheNextFrameNotTheSame) {
    waiter.StartRoutine(waiter.WaitThenMark(0));
    waiter.StartRoutine("Ticker");
    EXPECT_EQ(Count("tick"), 1);
    EXPECT_EQ(Count("end"), 0);
    Step();
    EXPECT_EQ(Count("tick"), 2);
    EXPECT_EQ(Count("end"), 1);
}

TEST_F(RoutineTest, WaitsBegunInAFrameStepDoNotResumeInThatFramesRoutinePhase) {
    auto& starter = Create("s").AddComponent<FrameStarter>();
    starter.waiter = &waiter;
    Step();
    ASSERT_EQ(starter.startedFrame, 1u);
    // The one tick comes from the start itself. A second one here would mean that the wait begun
    // in this frame had also ended in it.
    EXPECT_EQ(Count("tick"), 1);
    EXPECT_EQ(Count("end"), 0);
    Step();
    EXPECT_EQ(Count("tick"), 2);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(waiter.resumedFrame, 2u);
}

TEST_F(RoutineTest, StopByNameEndsOnlyTheNamedRoutine) {
    waiter.StartRoutine("Ticker");
    waiter.StartRoutine("Tocker");
    Step(2);
    waiter.StopRoutine("Ticker");
    Step(3);
    // One tick at the start and two from the frames before the stop. Tocker goes on for three more
    // frames: 1 + 2 + 3 = 6.
    EXPECT_EQ(Count("tick"), 3);
    EXPECT_EQ(Count("tock"), 6);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    auto h = waiter.StartRoutine("Ticker");
    waiter.StartRoutine("Tocker");
    EXPECT_TRUE(waiter.IsRoutineRunning(h));
    waiter.StopRoutine(h);
    // Stopping takes effect at once, with no frame in between.
    EXPECT_FALSE(waiter.IsRoutineRunning(h));
    waiter.StopAllRoutines();
    Step(3);
    EXPECT_EQ(Count("tick"), 1);
    EXPECT_EQ(Count("tock"), 1);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

// Slots freed and taken again in mixed order between two owners: each owner's
// stops reach all of its own routines and none of the other's.
TEST_F(RoutineTest, StopsReachExactlyTheOwnersRoutinesThroughReusedSlots) {
    Waiter& other = Create("other").AddComponent<Waiter>();
    std::vector<engine::RoutineHandle> early;
    early.reserve(4);
    // Even numbers belong to waiter and odd ones to other, so each owner holds two routines in
    // alternating slots.
    for (int i = 0; i < 4; ++i) early.push_back((i % 2 ? other : waiter).StartRoutine("Tocker"));
    waiter.StopRoutine(early[0]);
    other.StopRoutine(early[3]);
    other.StartRoutine("Ticker");   // takes a freed slot below waiter's remaining one
    waiter.StartRoutine("Ticker");  // and the other freed slot
    waiter.StartRoutine("Ticker");  // a fresh slot at the end
    // Four started, two stopped, three more started: 4 - 2 + 3 = 5.
    EXPECT_EQ(runtime.Routines().Count(), 5u);
    waiter.StopRoutine("Ticker");
    // A stop by name ends both of waiter's Tickers but leaves other's Ticker alone, although it
    // has the same name.
    EXPECT_EQ(runtime.Routines().Count(), 3u);
    waiter.StopAllRoutines();
    EXPECT_EQ(runtime.Routines().Count(), 2u);  // other's Tocker and Ticker
    Step(2);
    // Two tocks and a tick come from the starts, then one tock and one tick from each of the two
    // frames, in the order in which the surviving routines were started.
    EXPECT_EQ(other.marks,
              (std::vector<std::string>{"tock", "tock", "tick", "tock", "tick", "tock", "tick"}));
    runtime.Destroy(other.GetObject());
    Step();
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
    waiter.StartRoutine("Ticker");
    waiter.GetObject().SetActive(false);
    // Deactivation ends routines immediately, whereas destruction, further down, does so only once
    // the frame has ended.
    EXPECT_EQ(runtime.Routines().Count(), 0u);
    waiter.GetObject().SetActive(true);
    Step(2);
    EXPECT_EQ(Count("tick"), 1);  // reactivation does not bring it back

    waiter.StartRoutine("Ticker");
    runtime.Destroy(waiter.GetObject());
    Step();
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    waiter.StartRoutine("Ticker");
    waiter.SetEnabled(false);
    Step(2);
    // One tick at the start and one in each of two frames: unlike an inactive object, a disabled
    // component does not end its routines.
    EXPECT_EQ(Count("tick"), 3);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    waiter.StartRoutine(waiter.Outer());
    EXPECT_EQ(waiter.marks, std::vector<std::string>{"inner"});
    Simulate(0.2f);
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"inner", "inner done", "outer done"}));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingAnOuterRoutineFreesTheNestedOne) {
    auto h = waiter.StartRoutine(waiter.Outer());
    // The handle belongs to the outer routine, which is itself waiting on the inner one. The 0.5 s
    // that follow are well past the inner wait of 0.1 s, so "inner done" would appear if the
    // nested routine had survived.
    waiter.StopRoutine(h);
    Simulate(0.5f);
    EXPECT_EQ(waiter.marks, std::vector<std::string>{"inner"});
}

TEST_F(RoutineTest, NamedRoutineWithOneArgument) {
    // std::any keeps the exact type it is given. The text is wrapped as std::string to match
    // Decal's parameter; a bare literal would be stored as a const char pointer.
    waiter.StartRoutine("Decal", std::any(std::string("quad")));
    EXPECT_EQ(waiter.marks, std::vector<std::string>{"quad"});
}

TEST_F(RoutineTest, BadRequestsLogAtMostOneLineAndTheFrameGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int lines;
    };
    const Case cases[] = {
        {"unknown name", [&] { waiter.StartRoutine("NoSuchRoutine"); }, 1},
        {"stop unknown name", [&] { waiter.StopRoutine("NoSuchRoutine"); }, 0},
        {"stop empty handle", [&] { waiter.StopRoutine(engine::RoutineHandle{}); }, 0},
        {"inactive object",
         [&] {
             waiter.GetObject().SetActive(false);
             EXPECT_FALSE(waiter.StartRoutine("Ticker"));
             waiter.GetObject().SetActive(true);
         },
         1},
        {"throws inside", [&] { waiter.StartRoutine(waiter.Throws()); }, 1},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.act();
        // Two frames let the throwing routine get past its wait, so its line falls within the
        // count for its own case.
        Step(2);
        EXPECT_EQ(static_cast<int>(log.Lines().size()), c.lines) << c.what;
    }
    // The log is cleared at the start of each case, so this relies on the throwing case being the
    // last in the table.
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

}  // namespace
