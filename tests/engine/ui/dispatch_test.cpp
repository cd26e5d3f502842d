/*
 * Checks which element a pointer event reaches and in what order the callbacks arrive. Elements
 * are images with a PointerRecorder, which keeps callback names in calls and the matching event
 * data in events, so one index reads both. Mouse helpers and raw touch input feed the Input
 * service, and the dispatcher turns that into Enter, Down, drag, Up, Click and Leave on the
 * topmost handler found. The closing tests cover a throwing handler and the order in which the two
 * services are added.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

namespace {

using engine::Image;
using engine::Vec2;
using testing_support::PointerRecorder;
using Calls = std::vector<std::string>;

class DispatchTest : public testing_support::UiTest {
protected:
    // A raycast-target image with a recorder, spanning min..min+size.
    PointerRecorder& Element(const char* name, Vec2 min, Vec2 size, engine::Transform* parent = nullptr) {
        auto& r = AddRect(name, min, size, parent);
        r.GetObject().AddComponent<Image>();
        return r.GetObject().AddComponent<PointerRecorder>();
    }
};

TEST_F(DispatchTest, PressOverOverlappingElementsReachesTheTopmost) {
    struct Case {
        const char* what;
        int otherCanvasOrder;  // the second element lives on a second canvas with this order; 0: same canvas
        bool expectSecond;
    };
    const Case cases[] = {
        {"later sibling is on top", 0, true},
        {"higher canvas order is on top though made later", 1, true},
        {"lower canvas order is below", -1, false},
    };
    for (const Case& c : cases) {
        engine::Transform* parent = nullptr;
        // A null parent leaves the second element on the fixture's own canvas, as a later sibling
        // of the first.
        if (c.otherCanvasOrder != 0) parent = &MakeCanvas("other", c.otherCanvasOrder).GetTransform();
        auto& first = Element("first", {100, 100}, {200, 200});
        auto& second = Element("second", {150, 150}, {200, 200}, parent);
        // The elements span 100 to 300 and 150 to 350 on both axes, so 200 lies in both, while the
        // 110 used further down lies in the first alone.
        PressAt({200, 200});
        ReleaseAt({200, 200});
        EXPECT_EQ(std::count(first.calls.begin(), first.calls.end(), "Down"), c.expectSecond ? 0 : 1)
            << c.what;
        EXPECT_EQ(std::count(second.calls.begin(), second.calls.end(), "Down"), c.expectSecond ? 1 : 0)
            << c.what;
        // Outside the overlap only the one there is hit.
        MoveTo({700, 500});
        // Cleared after the pointer has moved off, so leftovers from the first press are dropped
        // and the next one begins with a fresh Enter.
        first.calls.clear();
        PressAt({110, 110});
        ReleaseAt({110, 110});
        EXPECT_EQ(first.calls, (Calls{"Enter", "Down", "Up", "Click"})) << c.what;
        // The next pass reuses these positions, so the elements go first, then the extra canvas,
        // and the pointer is moved off them.
        runtime.Destroy(first.GetObject());
        runtime.Destroy(second.GetObject());
        if (parent) runtime.Destroy(parent->GetObject());
        MoveTo({0, 0});
    }
}

TEST_F(DispatchTest, ChildIsOverItsParentAndHandlersAreFoundUpTheHierarchy) {
    auto& panel = Element("panel", {0, 0}, {400, 400});
    // A plain image child without its own handler: the panel handles it.
    auto& label = AddRect("label", {10, 10}, {100, 30}, &panel.GetTransform());
    label.GetObject().AddComponent<engine::Text>();
    PressAt({20, 20});
    ASSERT_EQ(panel.calls, (Calls{"Enter", "Down"}));
    // The pointer hit the label, yet the event names the panel, the object whose handler was
    // found.
    EXPECT_EQ(panel.events.back().over.Get(), &panel.GetObject());
    // A child with its own handler takes the press from the panel.
    auto& inner = Element("inner", {200, 200}, {50, 50}, &panel.GetTransform());
    // Ends the first press before clearing, so that its Up and Click do not show up among the
    // calls checked below.
    ReleaseAt({20, 20});
    panel.calls.clear();
    PressAt({210, 210});
    EXPECT_EQ(inner.calls, (Calls{"Enter", "Down"}));
    // Being inside a child does not count as still being over the parent: the panel loses the
    // hover to inner and gets no Down.
    EXPECT_EQ(panel.calls, (Calls{"Leave"}));
}

TEST_F(DispatchTest, ElementsThatDoNotCountAreSeenThrough) {
    struct Case {
        const char* what;
        void (*spoil)(engine::SceneObject& top);
    };
    const Case cases[] = {
        {"raycast target off",
         [](engine::SceneObject& o) { o.GetComponent<Image>()->receivesPointer = false; }},
        {"image disabled", [](engine::SceneObject& o) { o.GetComponent<Image>()->SetEnabled(false); }},
        {"object inactive", [](engine::SceneObject& o) { o.SetActive(false); }},
    };
    for (const Case& c : cases) {
        auto& below = Element("below", {0, 0}, {100, 100});
        auto& top = Element("top", {0, 0}, {100, 100});
        // Being the later sibling, top would win the press if it were left as made; each row takes
        // away one condition for being hit.
        c.spoil(top.GetObject());
        PressAt({50, 50});
        ReleaseAt({50, 50});
        EXPECT_EQ(below.calls, (Calls{"Enter", "Down", "Up", "Click"})) << c.what;
        EXPECT_TRUE(top.calls.empty()) << c.what;
        runtime.Destroy(below.GetObject());
        runtime.Destroy(top.GetObject());
        MoveTo({500, 500});
    }
}

TEST_F(DispatchTest, ReleaseGoesToThePressedElementAndDragFollowsIt) {
    auto& a = Element("a", {0, 0}, {100, 100});
    auto& b = Element("b", {200, 0}, {100, 100});
    PressAt({50, 50});
    MoveTo({60, 50});
    MoveTo({250, 50});
    ReleaseAt({250, 50});
    // The move of 10 pixels starts the drag and delivers its first Drag at once. After leaving, a
    // still gets Drag, Up and EndDrag, but no Click, as the release was over b.
    EXPECT_EQ(a.calls, (Calls{"Enter", "Down", "BeginDrag", "Drag", "Leave", "Drag", "Up", "EndDrag"}));
    EXPECT_EQ(b.calls, (Calls{"Enter"}));
    // Index 6 is the Up in the list above, and index 3 is the first Drag, which moved from x = 50
    // to 60.
    const auto& up = a.events[6];
    EXPECT_EQ(up.position, Vec2(250, 50));
    EXPECT_EQ(up.pressPosition, Vec2(50, 50));
    EXPECT_EQ(up.over.Get(), &b.GetObject());
    EXPECT_EQ(a.events[3].delta, Vec2(10, 0));
}

TEST_F(DispatchTest, TouchesAreIndependentPointers) {
    auto& left = Element("left", {0, 0}, {100, 100});
    auto& right = Element("right", {600, 0}, {100, 100});
    input.TouchDown(0, {50, 50});
    input.TouchDown(1, {650, 50});
    Step();
    // Moving the second touch while the first is held starts a drag on right alone, so left still
    // ends with a Click.
    input.TouchMove(1, {660, 60});
    Step();
    input.TouchUp(0);
    Step();
    Step();
    EXPECT_EQ(left.calls, (Calls{"Enter", "Down", "Up", "Click", "Leave"}));
    EXPECT_EQ(right.calls, (Calls{"Enter", "Down", "BeginDrag", "Drag"}));
    EXPECT_EQ(left.events[1].pointerId, 0);
    EXPECT_EQ(right.events[1].pointerId, 1);
    // Touch 1 was never lifted, so the end of touch 0 must not have released its pressed element.
    EXPECT_EQ(events.Pressed(1), &right.GetObject());
}

TEST_F(DispatchTest, SimulatedTouchFromTheMouseCarriesTheTouchId) {
    input.simulateTouchesFromPointer = true;
    auto& pad = Element("pad", {0, 0}, {100, 100});
    PressAt({50, 50});
    ReleaseAt({50, 50});
    Step();
    // The pointer has not moved off the pad, yet Leave arrives, because a touch ends with its
    // release. A plain mouse would go on hovering.
    EXPECT_EQ(pad.calls, (Calls{"Enter", "Down", "Up", "Click", "Leave"}));
    EXPECT_EQ(pad.events[1].pointerId, engine::Input::kSimulatedTouchId);
}

// A handler that throws is reported and does not stop the others.
class ThrowingHandler : public engine::Component, public engine::PointerHandler {
public:
    void PointerDown(const engine::PointerEvent&) override {
        throw engine::MissingReference("missing reference to X");
    }
};

TEST_F(DispatchTest, FailingHandlerIsGuarded) {
    auto& rec = Element("e", {0, 0}, {100, 100});
    // Both handlers share one object, so the same press reaches both: the recorder keeps its Down,
    // and the exception becomes a single error in the log.
    rec.GetObject().AddComponent<ThrowingHandler>();
    PressAt({50, 50});
    EXPECT_EQ(rec.calls, (Calls{"Enter", "Down"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace

namespace {

// Builds its own runtime because the fixture already has its services in place. Three steps with
// one expected message show that the warning is not repeated every frame.
TEST(UiEventOrder, ServiceAddedBeforeInputWarnsOnce) {
    engine::Runtime runtime;
    runtime.SetConsoleEcho(false);
    engine::LogCapture log(runtime.GetLog());
    runtime.AddService<engine::UiDispatcher>(runtime);
    runtime.AddService<engine::Input>(runtime);
    runtime.Steps(3, 1.0f / 60.0f);
    EXPECT_EQ(log.CountContaining("add the UI event service after it"), 1);
}

// Counterpart of the test above: with the fixture's service order, the dispatcher must log nothing
// of its own.
TEST_F(DispatchTest, RightOrderDoesNotWarn) {
    Step(2);
    EXPECT_FALSE(log.Contains("UI events:"));
}

}  // namespace
