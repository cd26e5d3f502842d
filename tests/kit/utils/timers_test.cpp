/*
 * Checks the delayed actions, loops and copies that the component extensions offer. Pending work
 * sits on timer objects under the level cache root, named after the calling object and the delay,
 * and the tests find them there with Cached. Time moves only through Step and Simulate, so each
 * test schedules something, advances the game and then compares counts or the objects left. Weak
 * references tell whether an object has been destroyed.
 */
#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/level_cache.h"
#include "support/kit_fixture.h"

using engine::Ref;
using engine::SceneObject;
using Tarrow::Action;
using Tarrow::ComponentExtensions;

namespace {

// One frame is the tolerance for anything timed, since a due action can only run when a frame is
// stepped.
constexpr double kFrame = 1.0 / 60.0;

struct Target : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
    // The copy test reads hits from a spawned copy, so the field has to be described here.
    static void Describe(engine::ClassBuilder<Target>& c) { c.Field("hits", &Target::hits); }
};

// A count that outlives every object of a test.
engine::Routine Tick(int* ticks) {
    // Counts once at the start and then every 0.5 s without end, so the int behind the pointer
    // must outlive the routine.
    for (;;) {
        ++*ticks;
        co_await engine::WaitSeconds{0.5f};
    }
}

class TimersTest : public kit_testing::KitTest {};

TEST_F(TimersTest, AOneShotActionRunsOnceAfterItsDelayFromATimerThatGoesATenthOfASecondLater) {
    struct Case {
        float delay;
        const char* timerName;
    };
    // The delay is written into the timer's name without trailing zeros: 2.5 gives td2.5 and 0
    // gives td0.
    const Case cases[] = {{2.5f, "actionTimerOf_Zombie-td2.5"},
                          {0, "actionTimerOf_Zombie-td0"},
                          {0.1f, "actionTimerOf_Zombie-td0.1"}};
    for (const Case& c : cases) {
        auto& zombie = Create("Zombie").AddComponent<Target>();
        const double start = Now();
        std::vector<double> runs;
        // The call hands back the component it was given, so Hit can be chained on to it.
        ComponentExtensions::RunAction(
            zombie, [&] { runs.push_back(Now()); }, c.delay)
            .Hit();
        EXPECT_TRUE(runs.empty()) << "never inside the call";
        SceneObject* timer = Cached(c.timerName);
        ASSERT_TRUE(timer) << c.timerName;
        EXPECT_NE(timer->GetComponent<Tarrow::EmptyMono>(), nullptr);
        EXPECT_EQ(timer->ComponentCount(), 2u);

        // The weak reference turns null when the timer is destroyed, which a plain pointer could
        // not show.
        const Ref<SceneObject> timerRef = timer;
        double goneAt = -1;
        // The limit of 5 s ends the loop if the timer never goes; goneAt then stays -1 and fails
        // the checks below.
        while (goneAt < 0 && Now() < start + 5) {
            Step();
            if (!timerRef) goneAt = Now();
        }
        ASSERT_EQ(runs.size(), 1u) << c.timerName;
        EXPECT_GE(runs[0], start + c.delay - 1e-6) << c.timerName;
        // The floor of 0.001 s matters for a delay of 0, where the action may run up to about
        // 0.0177 s after the call.
        EXPECT_LT(runs[0], start + std::max(c.delay, 1e-3f) + kFrame) << c.timerName;
        EXPECT_GE(goneAt, start + c.delay + 0.1 - 1e-6) << c.timerName;
        // With a delay of 2.5 s the timer has to go between 2.6 s and about 2.617 s after the
        // call.
        EXPECT_LT(goneAt, start + c.delay + 0.1 + kFrame) << c.timerName;
        runtime.Destroy(zombie.GetObject());
        Step();
    }
}

TEST_F(TimersTest, AMissingActionSchedulesNothing) {
    auto& t = Create("T").AddComponent<Target>();
    ComponentExtensions::RunAction(t, Action{}, 1);
    ComponentExtensions::RunAction(t, std::function<void()>{}, 1);
    ComponentExtensions::RunAction(t, std::function<void(int)>{}, 3, 1);
    ComponentExtensions::RunActionAsLoop(t, Action{}, 1, 2);
    // Timers hang under the cache root, so a missing root shows that no timer was ever made.
    EXPECT_EQ(CacheRoot(), nullptr);
    EXPECT_TRUE(Tarrow::CoroutineLoopData::corLoopList().empty());
}

TEST_F(TimersTest, TheOneValueFormTakesTheValueAtTheCall) {
    auto& t = Create("T").AddComponent<Target>();
    std::vector<int> seen;
    int value = 3;
    ComponentExtensions::RunAction(
        t, [&seen](int v) { seen.push_back(v); }, value, 0.5f);
    // Changed while the action is pending: a value read late, through a reference, would be seen
    // as 4.
    value = 4;
    Simulate(0.6f);
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST_F(TimersTest, HideGameObjectOnTimeHidesAfterTheFirstDelayAndShowsAfterBoth) {
    auto& t = Create("Crate").AddComponent<Target>();
    SceneObject& crate = t.GetObject();
    // Both timers start at the call, so the showing one waits for the sum of the delays, 1 + 2 = 3
    // s.
    ComponentExtensions::HideGameObjectOnTime(t, 1, 2);
    EXPECT_NE(Cached("actionTimerOf_Crate-td1"), nullptr);
    EXPECT_NE(Cached("actionTimerOf_Crate-td3"), nullptr);
    const double start = Now();
    struct Sample {
        double at;
        bool active;
    };
    // The samples lie just before and just after each change. The 0.02 s allowed after it is a
    // little more than one frame.
    const Sample samples[] = {{0.95, true}, {1.02, false}, {2.95, false}, {3.02, true}, {4, true}};
    for (const Sample& s : samples) {
        while (Now() < start + s.at) Step();
        EXPECT_EQ(crate.ActiveSelf(), s.active) << "at " << s.at;
    }
    EXPECT_EQ(Cached("actionTimerOf_Crate-td1"), nullptr);
    EXPECT_EQ(Cached("actionTimerOf_Crate-td3"), nullptr);
}

TEST_F(TimersTest, HidingAndShowingAnObjectThatIsGoneDoesNothing) {
    auto& t = Create("Crate").AddComponent<Target>();
    ComponentExtensions::HideGameObject(t, 0.5f);
    ComponentExtensions::ShowGameObject(t, 0.5f);
    // The object goes before either delay is over, so both actions find it missing and must not
    // write a log line.
    runtime.Destroy(t.GetObject());
    Simulate(1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimersTest, ActionsRunAfterTheirObjectIsGoneAndNeverThroughAStalePointer) {
    auto& t = Create("T").AddComponent<Target>();
    const Ref<Target> ref = t;
    bool lambdaRan = false;
    bool sawTarget = true;
    // An action belongs to its timer and not to the component that asked for it, so the lambda
    // still runs after the object is gone. It has to look at the target through a weak reference.
    ComponentExtensions::RunAction(
        t,
        [ref, &lambdaRan, &sawTarget] {
            lambdaRan = true;
            sawTarget = ref.Get() != nullptr;
        },
        1);
    // Bound to the component itself, so it has nothing left to call when its time comes.
    ComponentExtensions::RunAction(t, Action(t, &Target::Hit), 1);
    runtime.Destroy(t.GetObject());
    Step();
    EXPECT_FALSE(ref);
    Simulate(1.1f);
    EXPECT_TRUE(lambdaRan);
    EXPECT_FALSE(sawTarget);
    // The member action's component is gone: the engine's guard reports it, nothing else runs.
    EXPECT_EQ(log.CountContaining("MissingReference in Tarrow.EmptyMono of 'actionTimerOf_T-td1'"), 1);
}

TEST_F(TimersTest, DestroyGameObjectRunsItsActionBeforeTheObjectGoes) {
    auto& t = Create("T").AddComponent<Target>();
    const Ref<SceneObject> object = t.GetObject();
    int hitsWhenRun = -1;
    ComponentExtensions::DestroyGameObject(
        t, 0.5f, [&hitsWhenRun, ref = Ref<Target>(t)] { hitsWhenRun = ref ? ++ref->hits : -2; });
    Simulate(0.45f);
    EXPECT_TRUE(object);
    EXPECT_EQ(hitsWhenRun, -1);
    Simulate(0.1f);
    EXPECT_EQ(hitsWhenRun, 1);  // the object was still there
    EXPECT_FALSE(object);

    auto& u = Create("U").AddComponent<Target>();
    const Ref<SceneObject> second = u.GetObject();
    ComponentExtensions::DestroyGameObject(u, 0.2f, Action{});
    EXPECT_EQ(Cached("actionTimerOf_U-td0.2"), nullptr);  // only the destruction
    Simulate(0.25f);
    EXPECT_FALSE(second);
}

TEST_F(TimersTest, NothingScheduledHappensWhileTimeStands) {
    auto& t = Create("T").AddComponent<Target>();
    ComponentExtensions::RunAction(t, Action(t, &Target::Hit), 0.05f);
    ComponentExtensions::RunActionAsLoop(t, Action(t, &Target::Hit), 0.25f, 0);
    ComponentExtensions::HideGameObject(t, 0.1f);
    EXPECT_EQ(t.hits, 1);  // the loop's first run is inside its call
    runtime.GetTime().timeScale = 0;
    // Three seconds of frames are longer than every delay above, yet at a time scale of 0 none of
    // them may run down.
    Simulate(3);
    EXPECT_EQ(t.hits, 1);
    EXPECT_TRUE(t.GetObject().ActiveSelf());
    EXPECT_NE(Cached("actionTimerOf_T-td0.05"), nullptr);
    runtime.GetTime().timeScale = 1;
    // 0.3 s is past the one-shot at 0.05 s, the hiding at 0.1 s and the loop's second run at 0.25
    // s, but short of its third at 0.5 s.
    Simulate(0.3f);
    EXPECT_EQ(t.hits, 3);  // the one-shot and the loop's second run
    EXPECT_FALSE(t.GetObject().ActiveSelf());
}

TEST_F(TimersTest, SpawnCopyCopiesNowOrLaterAndHandsBackTheMatchingComponent) {
    engine::ObjectTree tmpl;
    SceneObject& root = tmpl.Add("Pickup");
    root.AddComponent<Target>();
    // The second of two components of one type, so a copy that handed back the first match would
    // be caught by the value 7 and by the index.
    auto& second = root.AddComponent<Target>();
    second.hits = 7;

    Target& copy = ComponentExtensions::SpawnCopy(second, {1, 0, 0}, engine::IdentityRotation());
    EXPECT_EQ(copy.hits, 7);
    EXPECT_EQ(&copy, copy.GetObject().GetComponents<Target>()[1]);
    EXPECT_TRUE(copy.GetObject().IsLive());
    SceneObject& whole = ComponentExtensions::SpawnCopy(root, {2, 0, 0}, engine::IdentityRotation());
    EXPECT_EQ(whole.GetComponents<Target>().size(), 2u);

    ComponentExtensions::SpawnCopyWithDelay(second, {0, 5, 0}, engine::IdentityRotation(), 1);
    ASSERT_NE(Cached("actionTimerOf_Pickup-td1"), nullptr);
    auto copies = [&] {
        int n = 0;
        // Counts objects in the runtime only. The template in its own tree is not among them,
        // which is why two copies give 2.
        for (const auto& o : runtime.Objects()) n += o->Name() == "Pickup";
        return n;
    };
    Simulate(0.9f);
    EXPECT_EQ(copies(), 2);
    Simulate(0.2f);
    ASSERT_EQ(copies(), 3);
    // New objects are added at the end of the list, so the last one is the delayed copy.
    EXPECT_EQ(runtime.Objects().back()->GetTransform().Position(), engine::Vec3(0, 5, 0));
}

TEST_F(TimersTest, ARoutineOnACopyOutlivesItsObject) {
    auto& t = Create("Body").AddComponent<Target>();
    int ticks = 0;
    ComponentExtensions::StartCoroutineOnCopy(t, Tick(&ticks));
    EXPECT_EQ(ticks, 1);
    ASSERT_NE(Cached("coroutineOf-Body"), nullptr);
    runtime.Destroy(t.GetObject());
    Simulate(1.05f);
    // Ticks fall at the start, at 0.5 s and at 1.0 s, the last two after the body was destroyed.
    EXPECT_EQ(ticks, 3);
    EXPECT_NE(Cached("coroutineOf-Body"), nullptr);  // never removed by the utilities
}

TEST_F(TimersTest, ASceneChangeDropsPendingActionsAndTheNextUseMakesAFreshRoot) {
    runtime.Scenes().SetBuildList({{"First",
                                    [](engine::Runtime& rt) {
                                        rt.CreateObject("T").AddComponent<Target>();
                                        return true;
                                    }},
                                   {"Second", [](engine::Runtime&) { return true; }}});
    ASSERT_TRUE(runtime.LoadSceneNow(0));
    auto* t = runtime.FindObject("T")->GetComponent<Target>();
    int once = 0, looped = 0;
    ComponentExtensions::RunAction(
        *t, [&once] { ++once; }, 0.5f);
    // Kept in a variable because a lambda action equals only its own copies, and the stop request
    // below has to match it.
    const Action loop([&looped] { ++looped; });
    ComponentExtensions::RunActionAsLoop(*t, loop, 0.25f, 0);
    const Ref<SceneObject> oldRoot = CacheRoot();
    ASSERT_TRUE(oldRoot);

    // The change is carried out during the next step, which destroys the old root and the timers
    // under it. The one-shot never runs, and the loop keeps only the run made inside its call.
    runtime.LoadScene(1);
    Step();
    EXPECT_FALSE(oldRoot);
    Simulate(2);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(looped, 1);
    // The loop's record stays until a stop request matches it.
    ASSERT_EQ(Tarrow::CoroutineLoopData::corLoopList().size(), 1u);
    ComponentExtensions::StopLoopedAction(loop);
    EXPECT_TRUE(Tarrow::CoroutineLoopData::corLoopList().empty());

    SceneObject& debris = Create("Debris");
    debris.GetTransform().SetPosition({3, 0, 0});
    // With the old root gone, this call has to make a new one, and the object must keep its world
    // position under it.
    Tarrow::LevelCache::MoveToCache(debris);
    SceneObject* root = CacheRoot();
    ASSERT_TRUE(root);
    EXPECT_NE(root, oldRoot.Get());
    EXPECT_EQ(debris.GetTransform().Parent(), &root->GetTransform());
    EXPECT_EQ(debris.GetTransform().Position(), engine::Vec3(3, 0, 0));
}

}  // namespace
