/*
 * Checks in which order a runtime calls the steps of components while their objects are created,
 * switched on and off, and destroyed. Recorders write "label:step" entries into one shared
 * journal; a test changes the object tree, advances frames with Step and compares what Take hands
 * back. Take also empties the journal, so a comparison covers only what happened since the one
 * before. Later tests hold Ref handles across a destruction or look objects up by name, tag and
 * component. Destruction takes effect at the end of a frame, so a Step has to come between Destroy
 * and a check that something is gone.
 */
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/recorder.h"

using engine::ObjectTree;
using engine::SceneObject;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

namespace {

class LifecycleTest : public testing_support::RuntimeTest {
protected:
    // One physics step per frame keeps the journals short and exact.
    LifecycleTest() {
        // The journal is reached through a static function and outlives a single test, so entries
        // left by an earlier test would otherwise turn up in the first Take.
        Recorder::Journal().clear();
        runtime.GetTime().fixedDelta = 1.0f / 60.0f;
    }
    Recorder& Add(SceneObject& o, std::string label) {
        // The label is put in place before AddComponent because on an active object the created
        // and enabled steps have already run when that call returns; a label set afterwards would
        // come too late for those two entries.
        Recorder::NextLabel() = std::move(label);
        return o.AddComponent<Recorder>();
    }
    Journal Take() {
        Journal j = Recorder::Journal();
        Recorder::Journal().clear();
        return j;
    }
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenEverySteptypeInFrameOrder) {
    auto& o = Create("a");
    Add(o, "a");
    EXPECT_EQ(Take(), (Journal{"a:created", "a:enabled"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a:started", "a:physics", "a:frame", "a:late"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a:physics", "a:frame", "a:late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheAccumulatedGameTime) {
    runtime.GetTime().fixedDelta = 0.02f;
    auto& o = Create("a");
    Add(o, "a");
    Step(60);  // one second at 60 frames per second
    const Journal j = Take();
    // One second holds 1 / 0.02 = 50 physics steps, so at least ten of the 60 frames run none.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:physics"), 50);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:frame"), 60);
}

TEST_F(LifecycleTest, DeactivationAndReactivationOfAHierarchy) {
    auto& parent = Create("p");
    auto& child = Create("c", &parent.GetTransform());
    Add(parent, "p");
    Add(child, "c");
    Step();
    Take();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched by the parent; only the state worked out through the
    // hierarchy changes. That is why switching the parent back on is enough to enable the child
    // again.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(Take(), (Journal{"p:disabled", "c:disabled"}));
    Step();
    EXPECT_EQ(Take(), Journal{});  // nothing runs while inactive
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"p:enabled", "c:enabled"}));  // created and started only once in a life
}

// Moves its object under `destination` from its enable or disable step.
struct Leaver : engine::Component {
    engine::Transform* destination = nullptr;
    // Chooses the one hook that moves the object: true for Enabled, false for Disabled. It starts
    // false so that the Enabled call made while the component is added to an active object moves
    // nothing, as destination is still null then.
    bool onEnable = false;
    void Enabled() override {
        if (onEnable) GetTransform().SetParent(destination);
    }
    void Disabled() override {
        if (!onEnable) GetTransform().SetParent(destination);
    }
};

TEST_F(LifecycleTest, AChildThatLeavesInItsStepDoesNotMakeItsSiblingMissTheChange) {
    for (const bool activating : {true, false}) {
        SCOPED_TRACE(activating ? "activation" : "deactivation");
        auto& elsewhere = Create("elsewhere");
        auto& parent = Create("p");
        // Created ahead of "staying" so that it comes first among the children. When it leaves in
        // the middle of the parent's walk, its sibling moves up into its place, and a plain walk
        // by index over the live list would step over that sibling.
        auto& leaving = Create("leaving", &parent.GetTransform());
        auto& staying = Create("staying", &parent.GetTransform());
        auto& leaver = leaving.AddComponent<Leaver>();
        leaver.destination = &elsewhere.GetTransform();
        leaver.onEnable = activating;
        Add(staying, "s");
        // Activation needs a parent that is off to begin with. Leaver stays where it is during
        // this preparation, because with onEnable set its Disabled hook does nothing.
        if (activating) parent.SetActive(false);
        Take();

        parent.SetActive(activating);
        EXPECT_EQ(leaving.GetTransform().Parent(), &elsewhere.GetTransform());
        EXPECT_EQ(staying.ActiveInHierarchy(), activating);
        EXPECT_EQ(Take(), Journal{activating ? "s:enabled" : "s:disabled"});
        // The leaving object now hangs under "elsewhere", so destroying the parent alone would not
        // remove it. Both roots go, and the journal is emptied, before the second pass creates
        // objects with the same names.
        runtime.Destroy(parent);
        runtime.Destroy(elsewhere);
        Step();
        Take();
    }
}

TEST_F(LifecycleTest, ObjectCreatedInactiveIsCreatedOnlyWhenFirstActivated) {
    auto& parent = Create("p");
    parent.SetActive(false);
    auto& child = Create("c", &parent.GetTransform());
    Add(child, "c");
    Step();
    // Under an inactive parent even the created step is held back, unlike for a disabled component
    // on an active object, which does get it.
    EXPECT_EQ(Take(), Journal{});
    parent.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"c:created", "c:enabled", "c:started", "c:physics", "c:frame", "c:late"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherEnabledNorStarted) {
    // A tree built apart from the runtime lets SetEnabled(false) come before the component's first
    // step. Added to an active object in the runtime, it would be enabled at once.
    ObjectTree tree;
    auto& o = tree.Add("o");
    auto& r = Add(o, "r");
    r.SetEnabled(false);
    runtime.Adopt(std::move(tree));
    Step();
    EXPECT_EQ(Take(), (Journal{"r:created"}));
    r.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"r:enabled", "r:started", "r:physics", "r:frame", "r:late"}));
}

TEST_F(LifecycleTest, DestructionRunsDisableAndDestroyStepsAtTheEndOfTheFrame) {
    auto& parent = Create("p");
    auto& child = Create("c", &parent.GetTransform());
    Add(parent, "p");
    Add(child, "c");
    Step();
    Take();
    runtime.Destroy(parent);
    EXPECT_EQ(Take(), Journal{});  // still there until the end of the frame
    Step();
    // The doomed objects still run their whole last frame. Then the disabled steps of parent and
    // child both run before the first destroyed step, so a component being disabled can still
    // count on the others not having had theirs.
    EXPECT_EQ(Take(), (Journal{"p:physics", "c:physics", "p:frame", "c:frame", "p:late", "c:late",
                               "p:disabled", "c:disabled", "p:destroyed", "c:destroyed"}));
    EXPECT_EQ(runtime.Objects().size(), 0u);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForGameTime) {
    auto& o = Create("o");
    engine::Ref<SceneObject> ref(o);
    runtime.Destroy(o, 0.5f);
    Step(29);  // 0.483 s
    EXPECT_TRUE(ref);
    Step();  // passes 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ReferencesTurnEmptyAtTheEndOfTheFrameNotBefore) {
    auto& o = Create("o");
    auto& r = Add(o, "r");
    engine::Ref<SceneObject> objectRef(o);
    engine::Ref<Recorder> componentRef(r);
    engine::Ref<engine::Transform> transformRef(o.GetTransform());
    runtime.Destroy(o);
    EXPECT_TRUE(objectRef);
    EXPECT_TRUE(componentRef);
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_TRUE(objectRef == nullptr);
    // A reference whose target is gone compares equal to one that never had a target.
    EXPECT_TRUE(objectRef == engine::Ref<SceneObject>());
    EXPECT_THROW(objectRef->Name(), engine::MissingReference);
}

TEST_F(LifecycleTest, AReferenceStaysEmptyWhenANewObjectTakesTheDestroyedOnesSlot) {
    auto& first = Create("first");
    auto& r = Add(first, "r");
    const engine::Ref<SceneObject> objectRef(first);
    const engine::Ref<Recorder> componentRef(r);
    runtime.Destroy(first);
    Step();
    // Freed slots are reused first; make objects until both slots are taken again.
    bool objectSlotTaken = false, componentSlotTaken = false;
    for (int i = 0; i < 8 && !(objectSlotTaken && componentSlotTaken); ++i) {
        auto& o = Create("new " + std::to_string(i));
        Add(o, "n");
        // Each round fills one slot for the object and one for each of its components, the
        // transform included. Every id is compared with both old references, so a slot counts as
        // taken whichever kind of thing lands in it.
        for (size_t c = 0; c < o.ComponentCount(); ++c) {
            const uint32_t slot = o.ComponentAt(c).Id().index;
            objectSlotTaken |= slot == objectRef.Id().index;
            componentSlotTaken |= slot == componentRef.Id().index;
        }
        objectSlotTaken |= o.Id().index == objectRef.Id().index;
        componentSlotTaken |= o.Id().index == componentRef.Id().index;
    }
    // Without reuse the checks below would prove nothing about a new occupant.
    ASSERT_TRUE(objectSlotTaken && componentSlotTaken) << "the test needs the slots reused";
    // The slot index now matches a living thing, so the reference has to tell old from new by more
    // than the index.
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_FALSE(objectRef);
    EXPECT_THROW((void)componentRef->label, engine::MissingReference);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto& o = Create("o");
    auto& a = Add(o, "a");
    Add(o, "b");
    Step();
    Take();
    runtime.Destroy(a);
    Step();
    EXPECT_EQ(Take(), (Journal{"a:physics", "b:physics", "a:frame", "b:frame", "a:late", "b:late",
                               "a:disabled", "a:destroyed"}));
    EXPECT_EQ(o.ComponentCount(), 2u);  // transform and b
    Step();
    EXPECT_EQ(Take(), (Journal{"b:physics", "b:frame", "b:late"}));
}

TEST_F(LifecycleTest, SceneObjectsFoundByComponentNameAndTag) {
    auto& a = Create("a");
    a.SetTag("Player");
    auto& b = Create("b", &a.GetTransform());
    auto& r = Add(b, "r");
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), &r);
    // The search upwards begins at the object itself: the result is b's own transform, not that of
    // its parent.
    EXPECT_EQ(b.GetComponentInParent<engine::Transform>(), &b.GetTransform());
    EXPECT_EQ(runtime.FindComponent<Recorder>(), &r);
    EXPECT_EQ(runtime.FindObjectWithTag("Player"), &a);
    EXPECT_EQ(runtime.FindObject("b"), &b);
    EXPECT_EQ(a.GetTransform().Find("b"), &b.GetTransform());
    a.SetActive(false);
    // Switching off a hides b's recorder as well, since b is inactive through its parent. Passing
    // true includes inactive objects.
    EXPECT_EQ(runtime.FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(runtime.FindComponent<Recorder>(true), &r);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), &r);
}

}  // namespace
