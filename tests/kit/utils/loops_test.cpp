#include <gtest/gtest.h>

#include "kit/utils/component_extensions.h"
#include "support/kit_fixture.h"

using engine::Ref;
using engine::SceneObject;
using Tarrow::Action;
using Tarrow::ComponentExtensions;
using Tarrow::CoroutineLoopData;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Target : engine::Component {
    std::vector<double> hits;
    int others = 0;
    void Hit() { hits.push_back(GetRuntime().GetTime().gameTime); }
    void Other() { ++others; }
};

// Stops a loop from its per-frame step once armed (before the frame's routines resume).
struct Stopper : engine::Component {
    Action call;
    bool armed = false;
    void Frame() override {
        if (armed) ComponentExtensions::StopLoopedAction(call);
        armed = false;
    }
};

class LoopsTest : public kit_testing::KitTest {};

TEST_F(LoopsTest, ActionsAreEqualWhenTheyCallTheSameFunctionOnTheSameObject) {
    auto& a = Create("A").AddComponent<Target>();
    auto& b = Create("B").AddComponent<Target>();
    const Action lambda([] {});
    EXPECT_EQ(Action(a, &Target::Hit), Action(a, &Target::Hit));
    EXPECT_EQ(Action(Ref<Target>(a), &Target::Hit), Action(a, &Target::Hit));
    EXPECT_NE(Action(a, &Target::Hit), Action(b, &Target::Hit));
    EXPECT_NE(Action(a, &Target::Hit), Action(a, &Target::Other));
    EXPECT_EQ(lambda, Action(lambda));
    EXPECT_NE(lambda, Action([] {}));
    EXPECT_NE(lambda, Action(a, &Target::Hit));
    EXPECT_EQ(Action(), Action());
}

TEST_F(LoopsTest, ALoopRunsNowThenEveryIntervalAndLeavesTheRegistryAtItsEnd) {
    struct Case {
        float interval;
        int loops;
        std::vector<double> offsets;  // of the runs from the call
    };
    const Case cases[] = {
        {0.5f, 3, {0, 0.5, 1.0}},
        {0.25f, 1, {0}},
        {-1, 3, {0, kFrame, 2 * kFrame}},  // a negative interval counts as 0: once a frame
    };
    for (const Case& c : cases) {
        auto& t = Create("Gun").AddComponent<Target>();
        const double start = Now();
        ComponentExtensions::RunActionAsLoop(t, Action(t, &Target::Hit), c.interval, c.loops);
        ASSERT_EQ(t.hits.size(), 1u) << "the first run is inside the call";
        SceneObject* timer = Cached("loopTimerOf_Gun-td0");
        ASSERT_TRUE(timer);
        const Ref<SceneObject> timerRef = timer;
        Simulate(2);
        ASSERT_EQ(t.hits.size(), c.offsets.size()) << c.loops;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_GE(t.hits[i], start + c.offsets[i] - 1e-6) << i;
            EXPECT_LT(t.hits[i], start + c.offsets[i] + kFrame) << i;
        }
        EXPECT_TRUE(CoroutineLoopData::corLoopList().empty());
        EXPECT_FALSE(timerRef);
        runtime.Destroy(t.GetObject());
        Step();
    }
}

TEST_F(LoopsTest, WithOneLoopTheRecordIsGoneWhenTheCallReturns) {
    auto& t = Create("Gun").AddComponent<Target>();
    ComponentExtensions::RunActionAsLoop(t, Action(t, &Target::Hit), 1, 1);
    EXPECT_EQ(t.hits.size(), 1u);
    EXPECT_TRUE(CoroutineLoopData::corLoopList().empty());
    const Ref<SceneObject> timer = Cached("loopTimerOf_Gun-td0");
    EXPECT_TRUE(timer);  // its destruction takes effect at the end of the frame
    Step();
    EXPECT_FALSE(timer);
}

TEST_F(LoopsTest, AStopRequestWithAnEqualActionStopsTheLoopAtOnce) {
    auto& t = Create("Gun").AddComponent<Target>();
    auto& stopper = Create("Stopper").AddComponent<Stopper>();
    ComponentExtensions::RunActionAsLoop(t, Action(t, &Target::Hit), 0.5f, 0);
    const Ref<SceneObject> timer = Cached("loopTimerOf_Gun-td0");
    const double start = Now();
    Simulate(1.2f);
    EXPECT_EQ(t.hits.size(), 3u);
    // Stop in the frame in which the next run falls due, before routines resume.
    while (Now() + kFrame < start + 1.5 - 1e-6) Step();
    stopper.call = Action(t, &Target::Hit);  // made afresh: equal, not the same
    stopper.armed = true;
    Step();
    EXPECT_EQ(t.hits.size(), 3u);
    EXPECT_FALSE(timer);
    EXPECT_TRUE(CoroutineLoopData::corLoopList().empty());
    Simulate(2);
    EXPECT_EQ(t.hits.size(), 3u);
    // A stop request that matches nothing does nothing.
    ComponentExtensions::StopLoopedAction(t, Action(t, &Target::Other));
}

TEST_F(LoopsTest, TwoLoopsOfOneActionStopTheEarlierFirst) {
    auto& t = Create("Gun").AddComponent<Target>();
    const Action hit(t, &Target::Hit);
    // The later loop's end stops the earlier loop; its own record stays.
    ComponentExtensions::RunActionAsLoop(t, hit, 0.5f, 0);
    ComponentExtensions::RunActionAsLoop(t, hit, 0.5f, 2);
    const Ref<SceneObject> first = Cached("loopTimerOf_Gun-td0");
    const Ref<SceneObject> second = Cached("loopTimerOf_Gun-td1");
    ASSERT_TRUE(first && second);
    Simulate(0.55f);
    EXPECT_EQ(t.hits.size(), 4u);  // both ran twice; the second loop is over
    EXPECT_FALSE(first);
    ASSERT_EQ(CoroutineLoopData::corLoopList().size(), 1u);
    EXPECT_EQ(CoroutineLoopData::corLoopList()[0].copyObj->GetObject().Name(), "loopTimerOf_Gun-td1");
    Simulate(2);
    EXPECT_EQ(t.hits.size(), 4u);

    // A stop request goes to the earlier of two running loops.
    CoroutineLoopData::corLoopList().clear();
    auto& u = Create("Rifle").AddComponent<Target>();
    ComponentExtensions::RunActionAsLoop(u, Action(u, &Target::Hit), 0.5f, 0);
    ComponentExtensions::RunActionAsLoop(u, Action(u, &Target::Hit), 0.5f, 0);
    const Ref<SceneObject> earlier = Cached("loopTimerOf_Rifle-td0");
    ComponentExtensions::StopLoopedAction(u, Action(u, &Target::Hit));
    Step();
    EXPECT_FALSE(earlier);
    EXPECT_NE(Cached("loopTimerOf_Rifle-td1"), nullptr);
    Simulate(0.55f);
    EXPECT_EQ(u.hits.size(), 3u);  // two at the start, one more from the later loop
}

}  // namespace
