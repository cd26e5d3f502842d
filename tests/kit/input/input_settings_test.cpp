/*
 * Checks an input database that is reached by name through static calls. Axes add up key pairs and
 * engine axes, actions turn keys or axis thresholds into Down, Press and Up, and bound handlers
 * run from three dispatch calls. Most tests write a small JSON database into a project directory,
 * load it, feed the engine's input and then query inside a frame. The state of an axis read as a
 * button is kept on the loaded database and moves on from frame to frame, so the rows of the frame
 * tables depend on the rows before them.
 */
#include "kit/input/input_settings.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "support/kit_resources_fixture.h"
#include "support/project_dir.h"

namespace {

using namespace Tarrow;
using engine::Key;
using engine::LogLevel;
using S = EAxisState;
using E = EActionEvent;

// Axes: "walk" A/D, normalized (a second "walk" after it is never found);
// "pairs" two key pairs, not normalized; "look" the engine's LookX; "both"
// LookX and A/D, normalized. Actions: "fire" by keys, "strafe" by walk
// beyond 0.5 either way, "right" the same for the positive side only,
// "turn" by the engine's LookX, "mixed" by Space or walk, "dual" by walk or pairs.
const char* const kDatabase = R"({
  "axesDatabase": [
    {"name": "walk", "type": "Custom", "normalize": true, "customKeys": [{"negativeKey": "a", "positiveKey": "d"}]},
    {"name": "pairs", "type": "Custom",
     "customKeys": [{"negativeKey": "a", "positiveKey": "d"}, {"negativeKey": "j", "positiveKey": "l"}]},
    {"name": "look", "type": "Native", "nativeAxes": ["LookX"]},
    {"name": "both", "type": "Mixed", "normalize": true, "nativeAxes": ["LookX"],
     "customKeys": [{"negativeKey": "a", "positiveKey": "d"}]},
    {"name": "walk", "type": "Custom", "customKeys": [{"negativeKey": "d", "positiveKey": "a"}]}
  ],
  "actionDatabase": [
    {"name": "fire", "type": "Key", "keys": ["mouse 0", "f"]},
    {"name": "strafe", "type": "Axis", "actionAxes": [{"axisName": "walk", "threshold": 0.5}]},
    {"name": "right", "type": "Axis",
     "actionAxes": [{"axisName": "walk", "threshold": 0.5, "axisStateClamp": "OnlyPositive"}]},
    {"name": "turn", "type": "Axis", "actionAxes": [{"axisName": "LookX", "axisSource": "NativeInput", "threshold": 0.5}]},
    {"name": "mixed", "type": "Mixed", "keys": ["space"], "actionAxes": [{"axisName": "walk", "threshold": 0.5}]},
    {"name": "dual", "type": "Axis", "actionAxes": [{"axisName": "walk", "threshold": 0.5}, {"axisName": "pairs", "threshold": 0.5}]}
  ]})";

// Puts an input service into the runtime and offers a way to load a database from text. `calls` is
// the shared log into which the dispatch tests' handlers write their names.
class InputSettingsTest : public testing_support::KitResourcesTest {
protected:
    InputSettingsTest() : input(runtime.AddService<engine::Input>(runtime)) {}

    // Writes the project and its input resource first and then opens the project, as the files
    // must exist when it is read. A null text writes no resource.
    void UseDatabase(const char* text) {
        m_dir.Write("project.json", R"({"scenes": []})");
        if (text) m_dir.Write("resources/InputSettings.json", text);
        UseProject(m_dir.Path());
        // In a helper this assertion ends only the helper, so the calling test runs on after a
        // failed load, though it is marked as failed.
        ASSERT_TRUE(loadErrors.empty()) << ::testing::PrintToString(loadErrors);
    }
    // The index is the position in the JSON text: in kDatabase 0 is "fire" and 1 is "strafe".
    // Reordering the actions there breaks the tests that use it.
    const ActionData& ActionAt(size_t i) { return InputSettings::ActionDB()[i]; }

    engine::Input& input;
    std::vector<std::string> calls;

private:
    // Belongs to the fixture, so the directory lasts as long as the test that reads from it.
    testing_support::ProjectDir m_dir{"input_settings"};
};

// What one frame feeds: keys pressed, keys released, pointer motion.
struct Feed {
    std::vector<Key> press, release;
    float motion = 0;
};
// Feeds the input before the frame that is to see it. Motion is horizontal only, and a motion of 0
// sends no pointer event at all.
void Apply(engine::Input& input, const Feed& f) {
    for (Key k : f.press) input.PressKey(k);
    for (Key k : f.release) input.ReleaseKey(k);
    if (f.motion != 0) input.MovePointer({f.motion, 0});
}

struct Events {
    bool down, press, up;
    friend bool operator==(const Events&, const Events&) = default;
};
// Lets a failed comparison print the three flags by name. It has to be in the same namespace as
// Events for the test library to find it.
std::ostream& operator<<(std::ostream& o, const Events& e) {
    return o << "{down " << e.down << ", press " << e.press << ", up " << e.up << "}";
}
// Asks for the three events one after the other, so it belongs inside a frame, where all three
// answers describe the same moment.
Events ActionEventsOf(const char* name) {
    return {InputSettings::GetAction(name, E::Down), InputSettings::GetAction(name, E::Press),
            InputSettings::GetAction(name, E::Up)};
}

TEST_F(InputSettingsTest, AKeyActionReadsDownPressAndUpFrameByFrame) {
    UseDatabase(kDatabase);
    struct Frame {
        Feed feed;
        Events fire;
    };
    // Each event holds if any key of the action has it. In the third row F is held while the mouse
    // button goes down, so Down comes again. In the fourth F goes up while the button is held, so
    // Press and Up are true together. The first frame of a key reads both Down and Press.
    const Frame frames[] = {
        {{{Key::F}, {}}, {true, true, false}},       {{}, {false, true, false}},
        {{{Key::Mouse0}, {}}, {true, true, false}},  // a second key of the action
        {{{}, {Key::F}}, {false, true, true}},       // one key up, the other held
        {{{}, {Key::Mouse0}}, {false, false, true}}, {{}, {false, false, false}},
    };
    int n = 0;
    for (const Frame& f : frames) {
        Apply(input, f.feed);
        InFrame([&] { EXPECT_EQ(ActionEventsOf("fire"), f.fire) << "frame " << n; });
        ++n;
    }
}

// An axis read as a button, frame by frame: every query in a frame agrees
// (each GetActionAxis below queries again), and GetAction answers the
// matching event on either side.
TEST_F(InputSettingsTest, AnAxisReadAsAButtonRunsItsStatesFrameByFrame) {
    UseDatabase(kDatabase);
    struct Frame {
        Feed feed;
        S strafe;
        S right;  // the same axis, positive side only
    };
    // A state moves on from the one before it. D held for several frames gives Down, Press, then
    // Up on release. Held for one frame it gives Down and then NONE, because Up follows only a
    // Press. For "right" the negative side counts as not held, so going straight from D to A is
    // its PositiveUp.
    const Frame frames[] = {
        {{{Key::D}, {}}, S::PositiveDown, S::PositiveDown},
        {{}, S::PositivePress, S::PositivePress},
        {{}, S::PositivePress, S::PositivePress},
        {{{}, {Key::D}}, S::PositiveUp, S::PositiveUp},
        {{}, S::NONE, S::NONE},
        {{{Key::A}, {}}, S::NegativeDown, S::NONE},
        {{}, S::NegativePress, S::NONE},
        {{{}, {Key::A}}, S::NegativeUp, S::NONE},
        {{}, S::NONE, S::NONE},
        {{{Key::D}, {}}, S::PositiveDown, S::PositiveDown},  // a single frame: Down, then NONE
        {{{}, {Key::D}}, S::NONE, S::NONE},
        {{{Key::D}, {}}, S::PositiveDown, S::PositiveDown},
        {{}, S::PositivePress, S::PositivePress},
        {{{Key::A}, {Key::D}},
         S::NegativePress,
         S::PositiveUp},  // straight to the other side: held on, no Down
        {{{}, {Key::A}}, S::NegativeUp, S::NONE},
        {{}, S::NONE, S::NONE},
    };
    const S all[] = {S::NONE,         S::PositiveDown,  S::PositivePress, S::PositiveUp,
                     S::NegativeDown, S::NegativePress, S::NegativeUp};
    int n = 0;
    for (const Frame& f : frames) {
        Apply(input, f.feed);
        InFrame([&] {
            // Each of the seven states is asked for, and only the expected one may answer true,
            // NONE included. The state may advance only once a frame: if every query moved it on,
            // the first would see Down and the next would see Press.
            for (S s : all) {
                EXPECT_EQ(InputSettings::GetActionAxis("strafe", s), s == f.strafe)
                    << "frame " << n << " state " << static_cast<int>(s);
                EXPECT_EQ(InputSettings::GetActionAxis("right", s), s == f.right)
                    << "frame " << n << " state " << static_cast<int>(s);
            }
            // GetAction does not tell the sides apart, so Down is expected for a positive as well
            // as a negative Down, and likewise for Press and Up.
            const Events expected{f.strafe == S::PositiveDown || f.strafe == S::NegativeDown,
                                  f.strafe == S::PositivePress || f.strafe == S::NegativePress,
                                  f.strafe == S::PositiveUp || f.strafe == S::NegativeUp};
            EXPECT_EQ(ActionEventsOf("strafe"), expected) << "frame " << n;
            // The state is also readable on the database entry itself, where it must match what
            // the queries answered.
            EXPECT_EQ(ActionAt(1).actionAxes[0].axisState, f.strafe) << "frame " << n;
        });
        ++n;
    }
}

TEST_F(InputSettingsTest, AxesSumTheirKeyPairsAndEngineAxes) {
    UseDatabase(kDatabase);
    struct Case {
        std::vector<Key> held;
        float motion;  // pixels; the engine's LookX reads 0.1 a pixel
        float walk, pairs, look, both;
    };
    // In the last row A gives -1 and 5 pixels give 0.5, so "both" is -0.5. In the row before, 30
    // pixels make "look" 3, while the normalized "both" stops at 1. D and L together give "pairs"
    // 2, as it is not normalized.
    const Case cases[] = {
        {{}, 0, 0, 0, 0, 0},
        {{Key::D}, 0, 1, 1, 0, 1},
        {{Key::A, Key::D}, 0, -1, -1, 0, -1},  // both keys of a pair: the negative one
        {{Key::D, Key::L}, 0, 1, 2, 0, 1},     // not normalized, two pairs add up
        {{Key::A, Key::J}, 0, -1, -2, 0, -1},
        {{}, 30, 0, 0, 3, 1},  // the mouse, clamped when normalized
        {{Key::A}, 5, -1, -1, 0.5f, -0.5f},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) input.PressKey(k);
        if (c.motion != 0) input.MovePointer({c.motion, 0});
        InFrame([&] {
            // Key axes are whole numbers and are compared exactly. The mouse axes come from pixels
            // times 0.1, which a float cannot hold exactly, so they get a tolerance.
            EXPECT_EQ(InputSettings::GetAxis("walk"), c.walk) << ::testing::PrintToString(c.held);
            EXPECT_EQ(InputSettings::GetAxis("pairs"), c.pairs) << ::testing::PrintToString(c.held);
            EXPECT_NEAR(InputSettings::GetAxis("look"), c.look, 1e-5) << c.motion;
            EXPECT_NEAR(InputSettings::GetAxis("both"), c.both, 1e-5) << c.motion;
        });
        // Letting go of the keys and running a frame keeps one case's input out of the next.
        for (Key k : c.held) input.ReleaseKey(k);
        Step();
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

// The mouse as an engine axis read as a button: one frame of motion reads
// Down, then NONE; motion over frames reads Down, Press, Up.
TEST_F(InputSettingsTest, MouseMotionReadAsAButton) {
    UseDatabase(kDatabase);
    // The threshold of "turn" is 0.5 and a pixel counts 0.1. Motion of 10 reads 1 and is beyond
    // it, while -3 reads -0.3 and falls short, so after a Press it counts as letting go:
    // NegativeUp.
    const std::pair<float, S> frames[] = {{10, S::PositiveDown},  {0, S::NONE},
                                          {-10, S::NegativeDown}, {-10, S::NegativePress},
                                          {-3, S::NegativeUp},    {0, S::NONE}};
    int n = 0;
    for (const auto& f : frames) {
        if (f.first != 0) input.MovePointer({f.first, 0});
        InFrame([&] { EXPECT_TRUE(InputSettings::GetActionAxis("turn", f.second)) << "frame " << n; });
        ++n;
    }
}

TEST_F(InputSettingsTest, BindingTwiceInARowBindsOnceAndUnbindingLeavesAListWithOthers) {
    UseDatabase(kDatabase);
    // Two separate handlers that do nothing. The lists only need to tell them apart, and a handler
    // found in a list compares equal to the one that was bound.
    const Action h1 = [] {}, h2 = [] {};
    const BasicAction<float> a1 = [](float) {};
    InFrame([&] {
        // A reference into the database, so the flags and lists read through it follow every bind
        // and unbind below.
        const ActionEvents& events = ActionAt(0).actionEvents;
        auto count = [&] { return events.downHandler.Handlers().size(); };
        InputSettings::BindAction("fire", E::Down, h1);
        // Only a handler equal to the last one in the list is refused. Here h1 is last, so it is
        // not added again. Further down h2 stands between, and h1 is accepted a second time: h1,
        // h2, h1.
        InputSettings::BindAction("fire", E::Down, h1);
        EXPECT_EQ(count(), 1u);
        EXPECT_TRUE(events.useDown);
        EXPECT_FALSE(events.usePress);
        InputSettings::BindAction("fire", E::Down, h2);
        InputSettings::BindAction("fire", E::Down, h1);
        ASSERT_EQ(count(), 3u);
        EXPECT_TRUE(events.downHandler.Handlers()[2] == h1);
        // Unbinding takes a handler out only when it is alone in its list, so the list of three
        // keeps its length.
        InputSettings::UnbindAction("fire", E::Down, h1);
        EXPECT_EQ(count(), 3u) << "bound beside others, it stays";
        InputSettings::BindAction("fire", static_cast<E>(7), h1);  // no such event
        InputSettings::BindAction("fire", E::Up, h2);
        // h2 is alone here, so the list becomes empty and the flag that marks the event as used is
        // cleared with it.
        InputSettings::UnbindAction("fire", E::Up, h2);
        EXPECT_TRUE(events.upHandler.Handlers().empty());
        EXPECT_FALSE(events.useUp);

        // Axis states bind by side; NONE binds nothing.
        InputSettings::BindActionAxis("strafe", S::NegativePress, h1);
        // NONE has no event to bind to. The single handler counted below is the one from the line
        // above.
        InputSettings::BindActionAxis("strafe", S::NONE, h1);
        const ActionData& strafe = ActionAt(1);
        EXPECT_TRUE(strafe.axisNegativeEvents.usePress);
        EXPECT_FALSE(strafe.axisPositiveEvents.usePress);
        EXPECT_EQ(strafe.axisNegativeEvents.pressHandler.Handlers().size(), 1u);
        InputSettings::UnbindActionAxis("strafe", S::NegativePress, h1);
        EXPECT_FALSE(strafe.axisNegativeEvents.usePress);

        // Axis handlers follow the same rule: the same one twice in a row is kept once, and
        // removing the lone handler clears `useIt`.
        InputSettings::BindAxis("walk", a1);
        InputSettings::BindAxis("walk", a1);
        EXPECT_TRUE(InputSettings::AxesDB()[0].useIt);
        EXPECT_EQ(InputSettings::AxesDB()[0].axisHandler.Handlers().size(), 1u);
        InputSettings::UnbindAxis("walk", a1);
        EXPECT_FALSE(InputSettings::AxesDB()[0].useIt);
        EXPECT_TRUE(InputSettings::AxesDB()[0].axisHandler.Handlers().empty());
    });
}

// The three dispatch steps in the order the input update calls them: actions
// in database order with their events Down, Press, Up (keys, then axes),
// then the axes read as buttons, then the axes' values.
TEST_F(InputSettingsTest, DispatchRunsBoundHandlersInOrder) {
    UseDatabase(kDatabase);
    // Makes a handler that logs its own name. The text is captured by value because the handler is
    // called long after the temporary string is gone.
    auto note = [&](const std::string& what) { return Action([this, what] { calls.push_back(what); }); };
    InFrame([&] {
        InputSettings::BindAction("mixed", E::Down, note("mixed down"));
        // Press is bound before Down on purpose: the order between events is fixed by the
        // dispatch, and only handlers of the same event run in the order they were bound.
        InputSettings::BindAction("fire", E::Press, note("fire press"));
        InputSettings::BindAction("fire", E::Down, note("fire down"));
        InputSettings::BindAction("fire", E::Down, note("fire down again"));
        InputSettings::BindAction("fire", E::Up, note("fire up"));
        InputSettings::BindActionAxis("strafe", S::PositiveDown, note("strafe positive down"));
        InputSettings::BindActionAxis("strafe", S::NegativeDown, note("strafe negative down"));
        InputSettings::BindActionAxis("dual", S::PositiveDown, note("dual positive down"));
        InputSettings::BindAxis("pairs", BasicAction<float>([this](float v) {
                                    calls.push_back("pairs " + std::to_string(static_cast<int>(v)));
                                }));
    });
    // Runs one frame of dispatch with an empty log and returns a copy, so the next update can
    // clear the log again.
    auto update = [&] {
        calls.clear();
        InFrame([&] {
            InputSettings::RunActions();
            InputSettings::RunActionAxis();
            InputSettings::RunAxis();
        });
        return calls;
    };
    using Calls = std::vector<std::string>;
    input.PressKey(Key::F);
    input.PressKey(Key::Space);
    input.PressKey(Key::D);
    // Space and D both start "mixed", so its handler runs once for the key and once for the axis.
    // "dual" reads "walk" first, finds it going down, runs its handler and does not look at
    // "pairs" in this update.
    EXPECT_EQ(update(), (Calls{"fire down", "fire down again", "fire press", "mixed down", "mixed down",
                               "strafe positive down", "dual positive down", "pairs 1"}))
        << "a Mixed action whose key and axis both went down runs twice; of two axes, the first runs";
    input.ReleaseKey(Key::F);
    // The second axis of "dual" was not queried in the first update, so it goes down only now.
    EXPECT_EQ(update(), (Calls{"fire up", "dual positive down", "pairs 1"}));
    input.ReleaseKey(Key::D);
    input.PressKey(Key::J);
    // J alone makes "pairs" -1 and leaves "walk" at 0, so the handler for the negative side of
    // "strafe" does not run. Going from 1 straight to -1 gives "pairs" no new Down for "dual"
    // either.
    EXPECT_EQ(update(), (Calls{"pairs -1"}));
}

// A handler may bind and unbind while the dispatch runs: a list takes a
// change from its next run, a later step of the same update sees it at once.
// The lists live on the loaded database, so each case runs in a fresh one.
class BindingDuringDispatchTest : public InputSettingsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BindingDuringDispatchTest, TakesEffectAsItsListRunsAgain) {
    UseDatabase(kDatabase);
    struct Case {
        const char* what;
        std::function<void()> bind;              // in a frame, before the keys go down
        std::vector<std::string> first, second;  // the calls of two updates, F and D held
    };
    // Declared before they are filled, because `self` has to name itself and `binder` has to name
    // `other`. The lambdas capture by reference, so they see the finished handlers when they run.
    Action self, other, binder, unbinder;
    bool bound = false;  // the binder binds once
    const BasicAction<float> walk = [this](float) { calls.push_back("walk"); };
    self = [&] {
        calls.push_back("self");
        InputSettings::UnbindAction("fire", E::Press, self);
    };
    other = [&] { calls.push_back("other"); };
    binder = [&] {
        calls.push_back("binder");
        // The exchange returns the old flag and sets it to true, so `other` is bound on the first
        // run only.
        if (!std::exchange(bound, true)) InputSettings::BindAction("fire", E::Press, other);
    };
    unbinder = [&] {
        calls.push_back("unbinder");
        InputSettings::UnbindAxis("walk", walk);
    };
    // The results follow from two rules. A running list finishes as it was when it started, so a
    // handler bound to it waits one update. The axis values are dispatched after the actions, so
    // "walk", unbound by an action's handler, does not run even in the first update.
    const Case cases[] = {
        {"a lone handler unbinding itself runs once",
         [&] { InputSettings::BindAction("fire", E::Press, self); },
         {"self"},
         {}},
        {"beside another it stays bound",
         [&] {
             InputSettings::BindAction("fire", E::Press, self);
             InputSettings::BindAction("fire", E::Press, other);
         },
         {"self", "other"},
         {"self", "other"}},
        {"one bound to the running list waits for the next run",
         [&] { InputSettings::BindAction("fire", E::Press, binder); },
         {"binder"},
         {"binder", "other"}},
        {"an axis handler unbound by an action's is skipped in the same update",
         [&] {
             InputSettings::BindAxis("walk", walk);
             InputSettings::BindAction("fire", E::Press, unbinder);
         },
         {"unbinder"},
         {"unbinder"}},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    // The handlers are bound in a frame of their own while no key is down, so nothing is
    // dispatched before the first counted update.
    InFrame(c.bind);
    input.PressKey(Key::F);
    input.PressKey(Key::D);
    std::vector<std::vector<std::string>> seen;
    // F stays held through both updates, and the Press event is true in the frame the key goes
    // down as well as in the next, so the handlers get their chance twice.
    for (int update = 0; update < 2; ++update) {
        calls.clear();
        InFrame([] {
            InputSettings::RunActions();
            InputSettings::RunActionAxis();
            InputSettings::RunAxis();
        });
        seen.push_back(calls);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{c.first, c.second}));
}
// The end of the range is not included, so this gives 0 to 3. It has to grow with the table in the
// test, or a new case would never run.
INSTANTIATE_TEST_SUITE_P(Cases, BindingDuringDispatchTest, ::testing::Range(0, 4));

// Every name the database lacks writes the one line its operation names, and nothing else happens.
TEST_F(InputSettingsTest, UnknownNamesWriteTheirErrorLines) {
    // "ghostly" exists but reads an axis that does not, so the error for a missing axis is reached
    // through a valid action.
    UseDatabase(R"({"axesDatabase": [], "actionDatabase": [
        {"name": "ghostly", "type": "Axis", "actionAxes": [{"axisName": "ghost"}]}]})");
    const Action h = [] {};
    const BasicAction<float> a = [](float) {};
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    // Lines are compared in full, down to the final mark: the action queries end in "!" while the
    // binding calls end in a full stop. The last two rows differ only in the capital letter, which
    // shows that names are case sensitive: "Ghostly" is not found at all, while "ghostly" is found
    // and fails on its axis.
    const Case cases[] = {
        {[] { EXPECT_EQ(InputSettings::GetAxis("nope"), 0); }, "Axis nope Not Found."},
        {[] { EXPECT_FALSE(InputSettings::GetAction("nope", E::Down)); }, "Action nope Not Found!"},
        {[] { EXPECT_FALSE(InputSettings::GetActionAxis("nope", S::NONE)); }, "ActionAxis nope Not Found!"},
        {[&] { InputSettings::BindAction("nope", E::Down, h); }, "Action nope Not Found."},
        {[&] { InputSettings::UnbindAction("nope", E::Down, h); }, "Action nope Not Found."},
        {[&] { InputSettings::BindActionAxis("nope", S::PositiveUp, h); }, "Action nope Not Found."},
        {[&] { InputSettings::UnbindActionAxis("nope", S::PositiveUp, h); }, "Action nope Not Found."},
        {[&] { InputSettings::BindAxis("nope", a); }, "Axis nope Not Found."},
        {[&] { InputSettings::UnbindAxis("nope", a); }, "Axis nope Not Found."},
        {[] { EXPECT_FALSE(InputSettings::GetAction("ghostly", E::Down)); }, "Axis ghost Not Found."},
        {[] { EXPECT_FALSE(InputSettings::GetAction("Ghostly", E::Down)); }, "Action Ghostly Not Found!"},
    };
    for (const Case& c : cases) {
        // Without this the lines of earlier cases would still be in the log and the count below
        // would grow.
        log.Clear();
        InFrame(c.call);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.line});
        // Counts lines of every level, so a warning written beside the error would fail as well.
        EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    }
}

// A resource that cannot be read is one clear error, logged once; the
// database then answers nothing and runs nothing.
struct Broken {
    const char* text;  // null: no resource
    const char* where;
};
class BrokenInputSettingsTest : public InputSettingsTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenInputSettingsTest, IsOneClearErrorAndNoDatabase) {
    const Broken& b = GetParam();
    // Uses a directory of its own and not UseDatabase, because that helper demands a load without
    // errors.
    testing_support::ProjectDir dir("input_settings_broken");
    dir.Write("project.json", R"({"scenes": []})");
    if (b.text) dir.Write("resources/InputSettings.json", b.text);
    UseProject(dir.Path());
    // Two frames with several calls each must leave a single error in the log, so a failed load
    // may not be reported again by each call that finds no database.
    for (int frame = 0; frame < 2; ++frame)
        InFrame([&] {
            EXPECT_FALSE(InputSettings::GetAction("fire", E::Down));
            EXPECT_EQ(InputSettings::GetAxis("x"), 0);
            // Binding to an action that cannot exist must be harmless and must not create an
            // entry. The list of actions is checked to be empty at the end of the frame.
            InputSettings::BindAction("fire", E::Down, [] {});
            InputSettings::RunActions();
            InputSettings::RunActionAxis();
            InputSettings::RunAxis();
            EXPECT_TRUE(InputSettings::ActionDB().empty());
        });
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // The message must name both the resource and the place of the fault, such as
    // actionDatabase[0].keys[0] for a text that is no key name.
    EXPECT_NE(errors[0].find("InputSettings"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(b.where), std::string::npos) << errors[0];
}

// The first five rows are valid JSON with one wrong field, so the error can give its path. The
// last two, a text that breaks off and a missing resource, have no path to give, and only the
// resource name is expected.
INSTANTIATE_TEST_SUITE_P(
    Resources, BrokenInputSettingsTest,
    ::testing::Values(Broken{R"({"actionDatabase": [{"name": "fire", "keys": ["fire button"]}]})",
                             "actionDatabase[0].keys[0]"},
                      Broken{R"({"actionDatabase": [{"name": "fire", "type": "Button"}]})",
                             "actionDatabase[0].type"},
                      Broken{R"({"axesDatabase": [{"name": "x", "customKeys": [{"positiveKey": 7}]}]})",
                             "axesDatabase[0].customKeys[0].positiveKey"},
                      Broken{R"({"actionDatabase": [{"name": "a", "actionAxes": [{"threshold": -1}]}]})",
                             "actionDatabase[0].actionAxes[0].threshold"},
                      Broken{R"({"actionDatabase": {"name": "fire"}})", "actionDatabase"},
                      Broken{R"({"actionDatabase": [)", "InputSettings"}, Broken{nullptr, "InputSettings"}));

// The shipped database names every axis and action of the input manager,
// bound as a desktop player expects.
TEST_F(InputSettingsTest, TheShippedDatabasePlaysWithMouseAndKeyboard) {
    UseProject(SHOOTER_ASSETS_DIR);
    ASSERT_TRUE(loadErrors.empty()) << ::testing::PrintToString(loadErrors);
    // Every action of the shipped database needs a row here, since the sizes are compared at the
    // end. "nextWeapon" has no key, so its row only counts, and the wheel checks below test it.
    const std::pair<const char*, Key> actions[] = {
        {"fire", Key::Mouse0},        {"zoom", Key::Mouse1},
        {"run", Key::LeftShift},      {"jump", Key::Space},
        {"crouch", Key::C},           {"use", Key::E},
        {"reloadWeapon", Key::R},     {"nextFiremode", Key::B},
        {"nextAmmotype", Key::T},     {"toSubweapon", Key::V},
        {"dropWeapon", Key::G},       {"prevWeapon", Key::Q},
        {"nextWeapon", Key::None},    {"pause", Key::Escape},
        {"blockCursor", Key::Mouse0}, {"unblockCursor", Key::LeftAlt},
    };
    for (const auto& a : actions) {
        // Key::None stands for no key, so nothing is pressed or released for it.
        if (a.second != Key::None) input.PressKey(a.second);
        InFrame([&] {
            EXPECT_TRUE(a.second == Key::None || InputSettings::GetAction(a.first, E::Down)) << a.first;
        });
        // The key is let go and a frame passes before the next row. "fire" and "blockCursor" share
        // the left mouse button, and each needs a fresh Down of its own.
        if (a.second != Key::None) input.ReleaseKey(a.second);
        Step();
    }
    // Scrolling down chooses the next weapon and up the previous one, so "prevWeapon" can be
    // reached by the wheel as well as by Q.
    input.Scroll(-1);
    InFrame([&] {
        EXPECT_TRUE(InputSettings::GetAction("nextWeapon", E::Down));
        EXPECT_FALSE(InputSettings::GetAction("prevWeapon", E::Down));
    });
    input.Scroll(1);
    InFrame([&] { EXPECT_TRUE(InputSettings::GetAction("prevWeapon", E::Down)); });

    // Both axes are read for each key, so a key that also moves the other axis fails.
    const std::pair<Key, std::pair<float, float>> moves[] = {
        {Key::W, {0, 1}}, {Key::S, {0, -1}}, {Key::A, {-1, 0}}, {Key::D, {1, 0}}};
    for (const auto& m : moves) {
        input.PressKey(m.first);
        InFrame([&] {
            EXPECT_EQ(InputSettings::GetAxis("moveX"), m.second.first) << engine::KeyName(m.first);
            EXPECT_EQ(InputSettings::GetAxis("moveY"), m.second.second) << engine::KeyName(m.first);
        });
        input.ReleaseKey(m.first);
        Step();
    }
    // Only the signs are checked, so the look sensitivity of the shipped database can change
    // without touching this test.
    input.MovePointer({20, -10});
    InFrame([&] {
        EXPECT_GT(InputSettings::GetAxis("lookX"), 0);
        EXPECT_LT(InputSettings::GetAxis("lookY"), 0);
    });
    EXPECT_EQ(InputSettings::ActionDB().size(), std::size(actions));
    // The four are moveX, moveY, lookX and lookY, all of them read above.
    EXPECT_EQ(InputSettings::AxesDB().size(), 4u);
    // A name the database lacks would have logged an error, so an empty log confirms that every
    // name used here exists.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
