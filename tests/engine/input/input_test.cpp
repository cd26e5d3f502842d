/*
 * Feeds raw key, touch, pointer, wheel and joystick events into the input service and checks what
 * game code reads from it. Events fed between frames take effect when the runtime steps, so a test
 * feeds, steps and then reads. Edges such as a key going down last a single frame, while held
 * state and positions carry over. Bad input has to be dropped or clamped, and the log is checked
 * along with the values.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/fixture.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public testing_support::RuntimeTest {
protected:
    // The service is added before the test body runs, so it takes part from the first Step() on.
    InputTest() : input(runtime.AddService<Input>(runtime)) {}
    Input& input;
};

struct KeyRead {
    bool held, down, up;
    // Comparing all three flags at once means a frame with the right edge but a wrong held state
    // still fails.
    friend bool operator==(const KeyRead&, const KeyRead&) = default;
};
KeyRead Read(Input& in, Key k) {
    return {in.KeyHeld(k), in.KeyWentDown(k), in.KeyWentUp(k)};
}

TEST_F(InputTest, KeyReadsDownOneFrameHeldWhileHeldUpOneFrame) {
    input.PressKey(Key::W);
    Step();
    EXPECT_EQ(Read(input, Key::W), (KeyRead{true, true, false}));
    Step();
    EXPECT_EQ(Read(input, Key::W), (KeyRead{true, false, false}));
    input.PressKey(Key::W);  // a repeat while held is no new edge
    Step();
    EXPECT_EQ(Read(input, Key::W), (KeyRead{true, false, false}));
    input.ReleaseKey(Key::W);
    Step();
    EXPECT_EQ(Read(input, Key::W), (KeyRead{false, false, true}));
    Step();
    EXPECT_EQ(Read(input, Key::W), (KeyRead{false, false, false}));
    EXPECT_FALSE(input.KeyHeld(Key::S));
}

TEST_F(InputTest, TapBetweenTwoFramesIsSpreadOverTwoFrames) {
    // Three changes wait for one frame. They are taken one per frame, so the key reads down, up
    // and down again; looking only at the final state would lose the tap.
    input.PressKey(Key::Space);
    input.ReleaseKey(Key::Space);
    input.PressKey(Key::Space);
    Step();
    EXPECT_EQ(Read(input, Key::Space), (KeyRead{true, true, false}));
    Step();
    EXPECT_EQ(Read(input, Key::Space), (KeyRead{false, false, true}));
    Step();
    EXPECT_EQ(Read(input, Key::Space), (KeyRead{true, true, false}));
}

// Reads made inside a component's Frame call see the latched state of that frame.
class KeyProbe : public engine::Component {
public:
    // Adds one entry per frame, so an index in downs is a frame number.
    void Frame() override { downs.push_back(GetRuntime().GetService<Input>().KeyWentDown(Key::Escape)); }
    std::vector<bool> downs;
};

TEST_F(InputTest, FrameCallsSeeTheEdgeOfTheirOwnFrame) {
    auto& probe = Create().AddComponent<KeyProbe>();
    Step();
    input.PressKey(Key::Escape);
    Step(3);
    // The first entry is from the frame before the press. Of the three frames after it, only the
    // first sees the edge.
    EXPECT_EQ(probe.downs, (std::vector<bool>{false, true, false, false}));
}

TEST_F(InputTest, TouchPhasesRunAcrossFrames) {
    // The finger id is the caller's own number, while TouchAt takes a place in the list: finger 3
    // is read at index 0.
    input.TouchDown(3, {10, 20});
    Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.TouchAt(0).fingerId, 3);
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Began);

    input.TouchMove(3, {15, 18});
    Step();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Moved);
    // Motion since the last frame: 15 - 10 and 18 - 20.
    EXPECT_EQ(input.TouchAt(0).deltaPosition, Vec2(5, -2));
    EXPECT_EQ(input.TouchAt(0).position, Vec2(15, 18));

    Step();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.TouchAt(0).deltaPosition, Vec2(0));

    input.TouchMove(3, {15, 18});  // no real movement: still stationary
    Step();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Stationary);

    input.TouchUp(3);
    Step();
    // A lifted finger stays listed for one more frame so that readers can see Ended; only the
    // frame after that drops it.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, TouchDownAndUpBetweenFramesStillBegins) {
    // Both fingers come and go before any frame has seen them. Began has to be shown first, so the
    // end waits for the second frame and the removal for the third.
    input.TouchDown(1, {0, 0});
    input.TouchDown(2, {5, 5});
    input.TouchUp(1);
    input.TouchCancel(2);
    Step();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.TouchAt(1).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Ended);
    // A cancelled touch keeps its own phase, so game code can tell it from a finger that was
    // lifted.
    EXPECT_EQ(input.TouchAt(1).phase, TouchPhase::Cancelled);
    Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, BadTouchFeedAndIndexLogAndAreSafe) {
    // Finger 9 never went down, so the move and the lift each log a line and create no touch.
    input.TouchMove(9, {1, 1});
    input.TouchUp(9);
    Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(log.CountContaining("finger 9"), 2);
    // An index past the end still gives a touch that can be read, with a zero position, and logs
    // the index asked for.
    const auto& none = input.TouchAt(4);
    EXPECT_EQ(none.position, Vec2(0));
    EXPECT_EQ(log.CountContaining("touch index 4"), 1);
}

TEST_F(InputTest, PointerIsReportedAsATouchWhenSimulating) {
    input.simulateTouchesFromPointer = true;
    input.SetPointer({100, 50});
    input.PointerDown(0);
    Step();
    ASSERT_EQ(input.TouchCount(), 1);
    // The simulated touch has a fixed id of its own, which readers can use to recognise it.
    EXPECT_EQ(input.TouchAt(0).fingerId, Input::kSimulatedTouchId);
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.TouchAt(0).position, Vec2(100, 50));
    // Simulating does not use up the press: the button reads as pressed too.
    EXPECT_TRUE(input.PointerButtonWentDown(0));

    input.SetPointer({110, 40});
    Step();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Moved);
    // The pointer went from (100, 50) to (110, 40), and the touch and the pointer must report the
    // same motion.
    EXPECT_EQ(input.TouchAt(0).deltaPosition, Vec2(10, -10));
    EXPECT_EQ(input.PointerDelta(), Vec2(10, -10));

    input.PointerUp(0);
    Step();
    EXPECT_EQ(input.TouchAt(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.PointerButtonWentUp(0));
    input.SetPointer({0, 0});  // moving without the button is no touch
    Step(2);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, PointerWithoutSimulationIsNoTouch) {
    input.SetPointer({100, 50});
    input.PointerDown(0);
    Step();
    EXPECT_EQ(input.TouchCount(), 0);
    // Pointer button 0 doubles as the key Mouse0, so key reads see it without any touch.
    EXPECT_TRUE(input.KeyHeld(Key::Mouse0));
}

TEST_F(InputTest, UnknownNamesLogOneClearLineAndReadZero) {
    // The names are misspelt on purpose. Six reads use three wrong names and give three log lines,
    // so a read repeated every frame does not flood the log.
    EXPECT_EQ(input.Axis("Horizontel"), 0.0f);
    EXPECT_EQ(input.RawAxis("Horizontel"), 0.0f);
    EXPECT_FALSE(input.ButtonHeld("Jumpp"));
    EXPECT_FALSE(input.ButtonWentDown("Jumpp"));
    EXPECT_FALSE(input.ButtonWentUp("Jumpp"));
    EXPECT_FALSE(input.KeyHeld("hyper"));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Input: no virtual axis or button named \"Horizontel\" is configured",
                                        "Input: no virtual axis or button named \"Jumpp\" is configured",
                                        "Input: unknown key name \"hyper\""}));
}

TEST_F(InputTest, OutOfRangeFeedIsClampedOrLogged) {
    // Four bad feeds with two outcomes: a button or axis that does not exist is logged, while a
    // stick value of 7 and a screen of 0 by -5 are brought into range.
    input.PointerDown(9);
    input.SetJoystickAxis(42, 1);
    input.SetJoystickAxis(0, 7);
    input.SetScreenSize(0, -5);
    Step();
    EXPECT_EQ(log.CountContaining("pointer button 9"), 1);
    EXPECT_EQ(log.CountContaining("joystick axis 42"), 1);
    EXPECT_EQ(input.ScreenSize(), Vec2(1, 1));
    EXPECT_EQ(input.Axis("MoveX"), 1.0f);  // the stick's 7 is clamped to 1
}

// Whatever feeds the service, no position or scroll that is not a number
// reaches a reader, and none so far off that its sums overflow: a finger
// dragged from one end of the float range to the other moves a finite way.
TEST_F(InputTest, PositionsThatAreNoNumbersAreDroppedAndFarOnesClamped) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max(), limit = Input::kPositionLimit;
    input.firstTouchIsPointer = false;  // the pointer reads only its own feed
    input.TouchDown(1, {10, 20});
    input.SetPointer({30, 40});
    Step();
    struct Case {
        const char* what;
        std::function<void()> feed;
        // The cases run in order on the same finger and pointer, so each row's places include what
        // the rows before it left. Moving a row means working these out again.
        Vec2 finger, pointer;  // where they read after the feed
        int warnings;
    };
    const Case cases[] = {
        {"touch-move to infinity",
         [&] {
             // One bad coordinate drops the whole position: y does not become 0, and the finger
             // stays at (10, 20).
             input.TouchMove(1, {inf, 0});
         },
         {10, 20},
         {30, 40},
         1},
        {"touch-move to not-a-number",
         [&] {
             input.TouchMove(1, {5, nan});
         },
         {10, 20},
         {30, 40},
         1},
        {"pointer to not-a-number",
         [&] {
             input.SetPointer({nan, nan});
         },
         {10, 20},
         {30, 40},
         1},
        {"touch-move past the float range's end",
         [&] {
             // Finite but far off, so it is clamped without a warning; only values that are not
             // finite are told.
             input.TouchMove(1, {-big, big});
         },
         {-limit, limit},
         {30, 40},
         0},
        {"and back to the other end",
         [&] {
             input.TouchMove(1, {big, -big});
         },
         {limit, -limit},
         {30, 40},
         0},
        {"pointer far off",
         [&] {
             // Both coordinates end at the limit, so even -2e6 lies beyond it. The finger keeps
             // its place from the row before.
             input.SetPointer({3e30f, -2e6f});
         },
         {limit, -limit},
         {limit, -limit},
         0},
        {"a second finger down at infinity",
         [&] {
             // The refused finger starts no touch, which is why every case can expect a count of
             // 1.
             input.TouchDown(2, {-inf, 1});
         },
         {limit, -limit},
         {limit, -limit},
         1},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count below covers this feed alone.
        log.Clear();
        c.feed();
        Step();
        ASSERT_EQ(input.TouchCount(), 1) << c.what;
        const engine::Touch& t = input.TouchAt(0);
        EXPECT_EQ(t.position, c.finger) << c.what;
        // The two drags across the whole range would overflow a float here if positions were not
        // clamped first.
        EXPECT_TRUE(std::isfinite(t.deltaPosition.x) && std::isfinite(t.deltaPosition.y)) << c.what;
        EXPECT_EQ(input.PointerPosition(), c.pointer) << c.what;
        EXPECT_TRUE(std::isfinite(input.Axis("LookX")) && std::isfinite(input.Axis("LookY"))) << c.what;
        EXPECT_EQ(static_cast<int>(log.Texts(engine::LogLevel::Warning).size()), c.warnings) << c.what;
    }
    // The last case did not move finger 1, so it rests at (limit, -limit). The move below goes to
    // the opposite corner, twice the limit on each axis.
    EXPECT_EQ(input.TouchAt(0).deltaPosition, Vec2(0));
    input.TouchMove(1, {-big, big});
    Step();
    EXPECT_EQ(input.TouchAt(0).deltaPosition, Vec2(-2 * limit, 2 * limit));

    log.Clear();
    // The scroll that is not a number is dropped with one line. The huge one is clamped silently,
    // so the frame's total is exactly the limit.
    input.Scroll(nan);
    input.Scroll(1e30f);
    Step();
    EXPECT_EQ(input.ScrollDelta(), Input::kScrollLimit);
    EXPECT_EQ(log.CountContaining("scroll"), 1);
}

TEST_F(InputTest, VirtualButtonsFollowTheirKeys) {
    input.PressKey(Key::Space);
    Step();
    EXPECT_TRUE(input.ButtonWentDown("Jump"));
    EXPECT_TRUE(input.ButtonHeld("Jump"));
    input.ReleaseKey(Key::Space);
    Step();
    EXPECT_TRUE(input.ButtonWentUp("Jump"));
    EXPECT_FALSE(input.ButtonHeld("Jump"));
    input.PointerDown(0);  // the alternative key of Fire1
    Step();
    EXPECT_TRUE(input.ButtonWentDown("Fire"));
}

TEST_F(InputTest, KeyAxisRisesWithSensitivityFallsWithGravityAndSnaps) {
    // Defaults for Horizontal: sensitivity 3, gravity 3, snap; frames of 0.1 s.
    const float dt = 0.1f;
    input.PressKey(Key::D);
    // Sensitivity 3 over 0.1 s raises the axis to 0.3, while the raw axis is at 1 at once.
    Step(1, dt);
    EXPECT_NEAR(input.Axis("MoveX"), 0.3f, 1e-5);
    EXPECT_EQ(input.RawAxis("MoveX"), 1.0f);
    // Five more frames would bring it to 1.8; it stops at 1.
    Step(5, dt);
    EXPECT_EQ(input.Axis("MoveX"), 1.0f);
    input.ReleaseKey(Key::D);
    // With no key held, gravity takes 3 * 0.1 off: 1 becomes 0.7.
    Step(1, dt);
    EXPECT_NEAR(input.Axis("MoveX"), 0.7f, 1e-5);
    EXPECT_EQ(input.RawAxis("MoveX"), 0.0f);
    input.PressKey(Key::Left);  // opposite direction: snaps through 0
    // Snapping drops the remaining 0.7 to 0 before moving 0.3 the other way. Without it the axis
    // would read 0.4.
    Step(1, dt);
    EXPECT_NEAR(input.Axis("MoveX"), -0.3f, 1e-5);
}

TEST_F(InputTest, InvertedAxisAndPointerMotion) {
    // Starts from the defaults and turns only LookY round, so LookX serves as the control.
    auto axes = engine::DefaultInputAxes();
    for (auto& a : axes)
        if (a.name == "LookY") a.invert = true;
    input.SetAxes(axes);
    // Gives the pointer a starting place, since a first position counts as no motion.
    input.SetPointer({0, 0});
    Step();
    input.SetPointer({30, 20});
    Step();
    // The look sensitivity is 0.1, so a move of (30, 20) reads 3 and, inverted, -2.
    EXPECT_NEAR(input.Axis("LookX"), 3.0f, 1e-5);
    EXPECT_NEAR(input.Axis("LookY"), -2.0f, 1e-5);
    // Pointer axes do not fade as key axes do: a frame without motion reads 0 at once.
    Step();
    EXPECT_EQ(input.Axis("LookX"), 0.0f);
}

TEST_F(InputTest, KeyNamesInSeveralSpellings) {
    struct Case {
        const char* name;
        // nullopt stands for a name that is refused, such as f13 or a bare digit.
        std::optional<Key> key;
    };
    const Case cases[] = {
        {"a", Key::A},
        {"Z", Key::Z},
        {"7", Key::Digit7},
        {"digit3", Key::Digit3},
        {"left shift", Key::LeftShift},
        {"LeftShift", Key::LeftShift},
        {"left_ctrl", Key::LeftCtrl},
        {"F12", Key::F12},
        {"mouse 1", Key::Mouse1},
        {"escape", Key::Escape},
        {"up", Key::Up},
        {"", Key::None},
        {"f13", std::nullopt},
        {"digit", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::KeyFromName(c.name), c.key) << c.name;
    // Every key's own name must read back as that key, so a new key without a unique, readable
    // name fails here.
    for (int i = 0; i < engine::kKeyCount; ++i)
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(static_cast<Key>(i))), static_cast<Key>(i));
}

TEST_F(InputTest, FrameNumberAndPointerSettings) {
    Step(3);
    EXPECT_EQ(input.FrameCount(), 3u);
    // These settings read back at once, with no Step() in between.
    input.SetPointerLock(engine::PointerLock::Locked);
    input.SetPointerVisible(false);
    EXPECT_EQ(input.GetPointerLock(), engine::PointerLock::Locked);
    EXPECT_FALSE(input.PointerVisible());
}

}  // namespace

namespace {

TEST_F(InputTest, KeyOutsideTheEnumerationReadsFalse) {
    const auto bad = static_cast<Key>(250);
    // AnyKey is checked as well, so the refused press must not leave a trace anywhere in the held
    // state.
    input.PressKey(bad);
    Step();
    EXPECT_FALSE(input.KeyHeld(bad));
    EXPECT_FALSE(input.KeyWentDown(bad));
    EXPECT_FALSE(input.AnyKey());
}

}  // namespace

namespace {

TEST_F(InputTest, TheFirstFingerIsThePointerUnlessTheMouseMoves) {
    input.SetPointer({5, 5});
    Step();
    input.TouchDown(3, {100, 200});
    // The second finger is down too, but the pointer must follow the one that came first.
    input.TouchDown(4, {300, 400});
    Step();
    EXPECT_EQ(input.PointerPosition(), engine::Vec2(100, 200));
    input.TouchMove(3, {110, 210});
    Step();
    EXPECT_EQ(input.PointerPosition(), engine::Vec2(110, 210));
    input.SetPointer({7, 7});  // a real mouse moving wins in its frame
    Step();
    EXPECT_EQ(input.PointerPosition(), engine::Vec2(7, 7));
    // Both fingers go, and the pointer must end where finger 3 was, not at the mouse's (7, 7).
    input.TouchUp(3);
    input.TouchUp(4);
    Step(2);
    EXPECT_EQ(input.PointerPosition(), engine::Vec2(110, 210));  // the last place a finger left it
}

}  // namespace

namespace {

// The mouse's first position is where a window found it, not a move from
// the corner: a view that turns by the pointer's delta must not jump there.
TEST_F(InputTest, TheFirstPointerPositionIsNoMotion) {
    // Counted from (0, 0) this would be a move of (320, 180). Only the second position, 10 right
    // and 5 less in y, has something to be measured against.
    input.SetPointer({320, 180});
    Step();
    EXPECT_EQ(input.PointerDelta(), Vec2(0));
    EXPECT_EQ(input.Axis("LookX"), 0.0f);
    input.SetPointer({330, 175});
    Step();
    EXPECT_EQ(input.PointerDelta(), Vec2(10, -5));
}

// Moves after the first position, in the same frame, still count.
TEST_F(InputTest, MovesFromTheFirstPointerPositionCount) {
    input.SetPointer({100, 100});
    // The starting place is set by the first call and not by the frame's end, so 112 - 100 is
    // kept.
    input.SetPointer({112, 100});
    Step();
    EXPECT_EQ(input.PointerDelta(), Vec2(12, 0));
}

// A locked pointer reports motion only; it joins the position's own change
// in the frame's delta and in the pointer-motion axes, and leaves the position.
// The first position ever given is no move (a window's first mouse report).
TEST_F(InputTest, MotionWithoutAPositionAddsToTheFramesDelta) {
    input.SetPointer({100, 100});
    Step();
    EXPECT_EQ(input.PointerDelta(), Vec2(0));
    EXPECT_EQ(input.Axis("LookX"), 0.0f);
    // The frame's delta is the sum of all three feeds: 5 + 3 + 10 = 18 across and -2 + 1 + 0 = -1
    // in y. The position takes only the 110 from SetPointer.
    input.MovePointer({5, -2});
    input.MovePointer({3, 1});
    input.SetPointer({110, 100});
    Step();
    EXPECT_EQ(input.PointerPosition(), Vec2(110, 100));
    EXPECT_EQ(input.PointerDelta(), Vec2(18, -1));
    EXPECT_NEAR(input.Axis("LookX"), 1.8f, 1e-5);  // the default look sensitivity is 0.1
    EXPECT_NEAR(input.Axis("LookY"), -0.1f, 1e-5);
    // Motion belongs to one frame and must not be reported again in the next.
    Step();
    EXPECT_EQ(input.PointerDelta(), Vec2(0));
    EXPECT_EQ(input.Axis("LookX"), 0.0f);

    log.Clear();
    // The motion that is not a number is dropped with one line and must not spoil the good one
    // after it, which is clamped to the limit.
    input.MovePointer({std::numeric_limits<float>::quiet_NaN(), 0});
    input.MovePointer({1e30f, 0});
    Step();
    EXPECT_EQ(input.PointerDelta(), Vec2(Input::kPositionLimit, 0));
    EXPECT_EQ(log.CountContaining("pointer motion"), 1);
}

// The wheel as keys, frame by frame: it is held while it turns, so two
// frames of turning are one press; a fed press of a wheel key is no turn.
TEST_F(InputTest, TheWheelReadsAsKeysHeldWhileItTurns) {
    struct Frame {
        float scroll;
        KeyRead up, down;
    };
    // In the fourth frame the wheel turns down after a rest, so only the down key has an edge. In
    // the fifth it reverses, and one key goes up in the same frame as the other goes down.
    const Frame frames[] = {
        {1, {true, true, false}, {false, false, false}},   {2, {true, false, false}, {false, false, false}},
        {0, {false, false, true}, {false, false, false}},  {-1, {false, false, false}, {true, true, false}},
        {1, {true, true, false}, {false, false, true}},    {0, {false, false, true}, {false, false, false}},
        {0, {false, false, false}, {false, false, false}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        // A frame marked 0 feeds no scroll at all, which is what lets the wheel keys go.
        if (f.scroll != 0) input.Scroll(f.scroll);
        // Fed in every frame, so if it counted, WheelDown would read held throughout.
        input.PressKey(Key::WheelDown);
        Step();
        EXPECT_EQ(Read(input, Key::WheelUp), f.up) << "frame " << n;
        EXPECT_EQ(Read(input, Key::WheelDown), f.down) << "frame " << n;
        ++n;
    }
    // The wheel had come to rest, so this turn is a new press, and both spellings of the name must
    // find the key.
    input.Scroll(1);
    Step();
    EXPECT_TRUE(input.KeyWentDown("wheel up"));
    EXPECT_TRUE(input.KeyHeld("WheelUp"));
}

// Mouse buttons and the wheel drive key axes and virtual buttons by name.
TEST_F(InputTest, MouseButtonsAndTheWheelDriveAxesAndButtons) {
    engine::InputAxis zoom;
    zoom.name = "Zoom";
    zoom.positiveKey = Key::Mouse1;
    // High enough for the axis to reach its end within one frame, so exact values can be expected
    // below.
    zoom.gravity = zoom.sensitivity = 1000;
    engine::InputAxis next;
    next.name = "Next";
    next.positiveKey = Key::WheelUp;
    next.negativeKey = Key::WheelDown;
    next.gravity = next.sensitivity = 1000;
    // Replaces the whole set of axes, so the defaults are no longer there in this test.
    input.SetAxes({zoom, next});
    input.PointerDown(1);
    // A turn down presses WheelDown, the negative key of Next, hence -1.
    input.Scroll(-1);
    Step();
    EXPECT_EQ(input.Axis("Zoom"), 1.0f);
    EXPECT_TRUE(input.ButtonWentDown("Zoom"));
    EXPECT_TRUE(input.KeyWentDown("mouse 1"));
    EXPECT_TRUE(input.PointerButtonWentDown(1));
    EXPECT_EQ(input.Axis("Next"), -1.0f);
    input.PointerUp(1);
    // The turn reverses with no rest between, and Next has to go from -1 to 1 in one frame. It
    // also counts as a new button press, since WheelUp was not held before.
    input.Scroll(1);
    Step();
    EXPECT_TRUE(input.ButtonWentUp("Zoom"));
    EXPECT_EQ(input.Axis("Next"), 1.0f);
    EXPECT_TRUE(input.ButtonWentDown("Next"));
}

}  // namespace
