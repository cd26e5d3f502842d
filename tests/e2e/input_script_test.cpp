/*
 * Checks the text form of scripted input from end to end. Text goes through ParseInputScript into
 * events and run settings, FormatScriptEvent and FormatScriptRun turn them back into text, and
 * ScriptEventProblem and ScriptRunMismatch tell why an event or a replay is refused. The later
 * tests hand the parsed events to a ScriptPlayer, which must be fed before each Runtime step so
 * that its events reach the Input service in that frame. The last test closes the circle: it
 * records an autopilot's play as text, parses it and compares the replayed result with the first
 * one.
 */
#include "app/play/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/play/autopilot.h"
#include "app/play/headless.h"
#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace {

namespace fs = std::filesystem;
using Verb = app::ScriptEvent::Verb;

// Covers the grammar from both sides: one script that uses each verb of the format at least once
// in accepted lines, then a table of lines that must fail with a telling message.
TEST(InputScript, ParsesEveryVerbAndRefusesBrokenLines) {
    const char* text = R"(# a small play
0 tap 400 300
0.5 touch-down 1 10 20
0.6 touch-move 1 15 20   # a comment after an event
0.7 touch-up 1
1 drag 2 0 0 100 0 0.5
1.2 key-down Space
1.3 key-up Space
2 pointer 5 6
2 press
2.1 release
@3 button-down 1
@4 button-up 1
2.2 move 4 -3
2.3 wheel -1.5
9 quit
)";
    const auto parsed = app::ParseInputScript(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const std::vector<app::ScriptEvent>& events = parsed.Value().events;
    // The indexes below follow the sorted order, not the order of the lines. The thirteen timed
    // events take 0 to 12, so "2.2 move" is events[10] and "9 quit" is events[12], while "@3" and
    // "@4", written in the middle, end up at 13 and 14.
    ASSERT_EQ(events.size(), 15u);
    EXPECT_EQ(events[0].verb, app::ScriptEvent::Verb::Tap);
    EXPECT_EQ(events[4].verb, app::ScriptEvent::Verb::Drag);
    EXPECT_EQ(events[4].to, engine::Vec2(100, 0));
    EXPECT_EQ(events[10].to, engine::Vec2(4, -3));
    EXPECT_EQ(events[11].steps, -1.5f);
    EXPECT_EQ(events[13].verb, Verb::ButtonDown);  // by frame, after every timed one
    EXPECT_EQ(events[13].frame, 3);
    EXPECT_EQ(events[13].id, 1);
    // Formatting and parsing again gives the same events.
    std::string again;
    // The formatted line carries no line break of its own, so one is added to keep the events on
    // separate lines for the parser.
    for (const auto& e : events) again += app::FormatScriptEvent(e) + "\n";
    const auto again_parsed = app::ParseInputScript(again);
    ASSERT_TRUE(again_parsed.Ok()) << again_parsed.Error();
    const std::vector<app::ScriptEvent>& reparsed = again_parsed.Value().events;
    ASSERT_EQ(reparsed.size(), events.size());
    // Compares the written forms rather than the structs, so this shows that writing is stable.
    // The next test compares the fields one by one.
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(app::FormatScriptEvent(reparsed[i]), app::FormatScriptEvent(events[i]));

    // Nothing that cannot be fed gets past the reader: each is refused naming its line.
    const std::pair<const char*, const char*> broken[] = {
        {"x tap 1 2", "line 1: the time 'x'"},
        {"1 fly 1 2", "unknown verb 'fly'"},
        {"1 tap 1", "'tap' takes X Y"},
        {"1 drag 1 0 0 1 1", "'drag' takes ID X0 Y0 X1 Y1 SECONDS"},
        {"1 key-down Hyperspace", "unknown key 'Hyperspace'"},
        {"1 tap 1 2 3", "unexpected '3'"},
        {"-1 press", "the time '-1'"},
        {"inf press", "the time 'inf'"},
        {"1e400 press", "the time '1e400'"},
        {"1 drag 1 0 0 1 1 -2", "duration must not be negative"},
        {"1 drag 1 0 0 1 1 inf", "the drag's duration 'inf'"},
        {"# a comment\n1 touch-down 3000000000 1 1", "line 2: the finger id '3000000000'"},
        {"1 touch-up -2147483649", "the finger id '-2147483649'"},
        {"1 touch-up 1.5", "the finger id '1.5'"},
        {"1 touch-move 0 1e39 5", "the coordinate '1e39'"},
        {"1 pointer nan 5", "the coordinate 'nan'"},
        {"1 tap 0x10 5", "the coordinate '0x10'"},
        {"fps 0", "the frame rate '0'"},
        {"fps 60\nfps 30", "line 2: 'fps' is given twice"},
        {"seed -1", "the seed '-1'"},
        {"scene two", "the scene 'two'"},
        {"@0 press", "the frame '@0'"},
        {"@x press", "the frame '@x'"},
        {"@2.5 press", "the frame '@2.5'"},
        {"1 button-down", "'button-down' takes B"},
        {"1 button-up 7", "the mouse button '7' is outside 0..6"},
        {"1 button-down left", "the mouse button 'left'"},
        {"1 move 1", "'move' takes DX DY"},
        {"1 move inf 0", "the coordinate 'inf'"},
        {"1 wheel nan", "the wheel's steps 'nan'"},
    };
    // Each message is a fragment to be found in the error, so the rest of the wording may change
    // without touching the table. The two-line entries prove that the count of lines includes
    // comments and header lines.
    for (auto [line, message] : broken) {
        const auto refused = app::ParseInputScript(line);
        ASSERT_FALSE(refused.Ok()) << line;
        EXPECT_NE(refused.Error().find(message), std::string::npos) << line << ": " << refused.Error();
    }
}

// Whatever the writer writes reads back as the same event, the far ends of
// every range included; what the reader would refuse is written as a
// comment (the input service drops such values, so a replay feeds the same).
TEST(InputScript, EveryEventThatCanBeWrittenReadsBackTheSame) {
    // The largest finite float and the smallest one above zero: the writer must neither round the
    // first up to infinity nor print the second as 0.
    constexpr float kBig = std::numeric_limits<float>::max();
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    constexpr int kLowId = std::numeric_limits<int>::min(), kHighId = std::numeric_limits<int>::max();
    // Sets neither steps nor frame, which keep their defaults. An event that needs one of them has
    // to be patched after the call, as the wheel and the framed event are below.
    auto make = [](double time, Verb verb, int id, engine::Vec2 from, engine::Vec2 to, float seconds,
                   std::string key) {
        app::ScriptEvent e;
        e.time = time;
        e.verb = verb;
        e.id = id;
        e.from = from;
        e.to = to;
        e.seconds = seconds;
        e.key = std::move(key);
        return e;
    };
    // The times are chosen to need full precision: 0.1 + 0.2 is 0.30000000000000004 as a double,
    // so a writer that stopped at six digits would give back 0.3 and fail the exact comparison.
    const app::ScriptEvent readable[] = {
        make(0, Verb::TouchDown, kHighId, {0, 0}, {kBig, -kBig}, 0, ""),
        make(0.1 + 0.2, Verb::TouchMove, kLowId, {0, 0}, {kTiny, -kTiny}, 0, ""),
        make(1e-300, Verb::TouchUp, 7, {0, 0}, {0, 0}, 0, ""),
        make(123456.78901234567, Verb::Pointer, 0, {0, 0}, {0.1f, 1.0f / 3.0f}, 0, ""),
        make(1e300, Verb::Tap, 0, {0, 0}, {-12.5f, 3e38f}, 0, ""),
        make(2, Verb::Drag, -3, {-kBig, kBig}, {kBig, -kBig}, kBig, ""),
        make(3, Verb::KeyDown, 0, {0, 0}, {0, 0}, 0, "left shift"),
        make(4, Verb::KeyUp, 0, {0, 0}, {0, 0}, 0, "Space"),
        make(5, Verb::Quit, 0, {0, 0}, {0, 0}, 0, ""),
        make(6, Verb::ButtonDown, 6, {0, 0}, {0, 0}, 0, ""),
        make(7, Verb::ButtonUp, 0, {0, 0}, {0, 0}, 0, ""),
        make(8, Verb::Move, 0, {0, 0}, {-kBig, kTiny}, 0, ""),
        make(9, Verb::Wheel, 0, {0, 0}, {0, 0}, 0, ""),
    };
    std::vector<app::ScriptEvent> all(std::begin(readable), std::end(readable));
    // Relies on the wheel event being the last entry of the table and on running before framed is
    // added. A new entry belongs above the wheel, or this would set the steps of the wrong event.
    all.back().steps = -kBig;
    app::ScriptEvent framed = make(0, Verb::KeyDown, 0, {0, 0}, {0, 0}, 0, "w");
    // The largest 64-bit frame number would lose its last digits if it passed through a double on
    // the way to text or back.
    framed.frame = std::numeric_limits<int64_t>::max();
    all.push_back(framed);
    for (const app::ScriptEvent& e : all) {
        const std::string line = app::FormatScriptEvent(e);
        // The check and the writer must agree: an empty problem goes with a line that parses to
        // one event, and a non-empty one, in the second table, with a line that is a comment.
        ASSERT_EQ(app::ScriptEventProblem(e), "") << line;
        const auto parsed = app::ParseInputScript(line);
        ASSERT_TRUE(parsed.Ok()) << line << ": " << parsed.Error();
        ASSERT_EQ(parsed.Value().events.size(), 1u) << line;
        // Fields a verb does not use stay at their defaults on both sides.
        const app::ScriptEvent& back = parsed.Value().events[0];
        // Compared exactly, without a tolerance, since a replay is meant to feed the very same
        // numbers.
        EXPECT_EQ(back.time, e.time) << line;
        EXPECT_EQ(back.verb, e.verb) << line;
        EXPECT_EQ(back.id, e.id) << line;
        EXPECT_EQ(back.from, e.from) << line;
        EXPECT_EQ(back.to, e.to) << line;
        EXPECT_EQ(back.seconds, e.seconds) << line;
        EXPECT_EQ(back.steps, e.steps) << line;
        EXPECT_EQ(back.frame, e.frame) << line;
        // Keys are compared by what their names resolve to, not by spelling, so "left shift" may
        // come back written in another accepted way.
        EXPECT_EQ(engine::KeyFromName(back.key), engine::KeyFromName(e.key)) << line;
    }

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Each entry has one bad value, in a field that its verb uses, so a missing check for that
    // field shows up by itself.
    const app::ScriptEvent unreadable[] = {
        make(1, Verb::TouchMove, 1, {0, 0}, {inf, 0}, 0, ""),
        make(1, Verb::Pointer, 0, {0, 0}, {0, nan}, 0, ""),
        make(1, Verb::Drag, 1, {-inf, 0}, {0, 0}, 1, ""),
        make(1, Verb::Drag, 1, {0, 0}, {0, 0}, -1, ""),
        make(-1, Verb::Press, 0, {0, 0}, {0, 0}, 0, ""),
        make(std::numeric_limits<double>::infinity(), Verb::Press, 0, {0, 0}, {0, 0}, 0, ""),
        make(1, Verb::KeyDown, 0, {0, 0}, {0, 0}, 0, "Hyperspace"),
        make(1, Verb::ButtonDown, -1, {0, 0}, {0, 0}, 0, ""),
        make(1, Verb::Move, 0, {0, 0}, {nan, 0}, 0, ""),
    };
    for (const app::ScriptEvent& e : unreadable) {
        const std::string line = app::FormatScriptEvent(e);
        EXPECT_NE(app::ScriptEventProblem(e), "") << line;
        // rfind with position 0 matches only at the start of the line, so this asks for the prefix
        // and not for the words somewhere inside.
        EXPECT_EQ(line.rfind("# left out, ", 0), 0u) << line;
        const auto parsed = app::ParseInputScript(line);
        ASSERT_TRUE(parsed.Ok()) << line << ": " << parsed.Error();
        // The comment line parses without an error and yields no event, so one dropped value does
        // not make a whole recording unreadable.
        EXPECT_TRUE(parsed.Value().events.empty()) << line;
    }
}

// A recording names its run; a replay in another one is refused, and a
// script that names none (written by hand, or before recordings did) plays anywhere.
TEST(InputScript, ARecordingNamesItsRunAndAReplayInAnotherIsRefused) {
    // Values that a careless round trip would spoil: 29.97 has no exact float, and 4000000000 is
    // above 2147483647, so it would not survive a signed 32-bit integer.
    const app::ScriptRun recorded{29.97f, 4000000000u, 1};
    const auto parsed = app::ParseInputScript(app::FormatScriptRun(recorded) + "0.5 press\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const app::ScriptRun& run = parsed.Value().run;
    EXPECT_EQ(run.fps, recorded.fps);
    EXPECT_EQ(run.seed, recorded.seed);
    EXPECT_EQ(run.scene, recorded.scene);

    struct Case {
        float fps;
        uint32_t seed;
        int scene;
        const char* differs;  // null: the replay repeats the recording
    };
    // The first row repeats the recording and each later row changes one setting, so the message
    // can be tied to that setting. The expected "--fps 29.97" also shows that the rate is printed
    // in its short form.
    const Case cases[] = {
        {29.97f, 4000000000u, 1, nullptr},
        {30, 4000000000u, 1, "recorded with --fps 29.97 and this run has --fps 30"},
        {29.97f, 1, 1, "--seed 4000000000 and this run has --seed 1"},
        {29.97f, 4000000000u, 0, "--scene 1 and this run has --scene 0"},
    };
    for (const Case& c : cases) {
        const std::string why = app::ScriptRunMismatch(run, c.fps, c.seed, c.scene);
        if (!c.differs)
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.differs), std::string::npos) << why;
    }
    // A default ScriptRun stands for a script without header lines, so even odd settings such as
    // 12 fps and seed 34 are no mismatch.
    EXPECT_EQ(app::ScriptRunMismatch(app::ScriptRun{}, 12, 34, 0), "");
}

// Through the runner: a recording at one frame rate is replayed at it, and
// refused at another before anything is played.
TEST(InputScript, TheRunnerRefusesToReplayARecordingAtAnotherFrameRate) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const fs::path file =
        fs::temp_directory_path() / ("input_script_test_" + std::to_string(getpid()) + ".txt");
    app::HeadlessOptions record;
    record.fps = 30;
    record.session.seed = 5;
    record.session.echoLog = false;
    record.quiet = true;
    // The frame limit stops the run long before the game could be won, hence the unfinished
    // status. At 30 frames a second, 20 frames are 0.67 s, which the summary below prints as 0.7.
    record.frames = 20;
    record.record = file.string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunHeadless(record), app::kExitUnfinished);
    testing::internal::GetCapturedStdout();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The settings must stand in the file as header lines, because the refusal further down has
    // nothing else to compare the replay's own options with.
    EXPECT_NE(text.str().find("fps 30\nseed 5\nscene 0\n"), std::string::npos) << text.str();

    // Starts as a copy so that rate, seed and frame limit are those of the recording. The record
    // path is cleared because it names the very file that is now read as the script.
    app::HeadlessOptions replay = record;
    replay.record.clear();
    replay.script = file.string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunHeadless(replay), app::kExitUnfinished);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("after 0.7 s of game time (20 frames"),
              std::string::npos);

    // Only the rate changes from the replay that has just passed, so the refusal can have no other
    // cause.
    replay.fps = 60;
    testing::internal::CaptureStdout();
    // The two streams are captured apart: the reason must go to stderr, while stdout is searched
    // for a summary, which would mean that frames were played.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunHeadless(replay), 2);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot replay " + file.string() + ": it was recorded with --fps 30"),
              std::string::npos)
        << err;
    EXPECT_EQ(out.find("summary"), std::string::npos) << "the refused replay played:\n" << out;
    fs::remove(file);
}

// A finger dragged across the float range (its move overflows to infinity)
// once poisoned the player's pose for the rest of the play; now it turns the
// player a long way at most, and every pose stays a number.
TEST(InputScript, AFingerDraggedAcrossTheFloatRangeLeavesEveryPoseFinite) {
    // Both -3e38 and 3e38 fit in a float, whose limit is about 3.4e38, so the parser accepts them.
    // The step from one to the other is 6e38, which does not fit and becomes infinite.
    const auto script = app::ParseInputScript(R"(0.0333 touch-down 2 960 580
0.05 touch-up 2
0.1 touch-down 0 130 130
0.1166 touch-down 1 1440 540
0.2 touch-move 0 130 30
1.0 touch-move 1 -3e38 540
1.1 touch-move 1 3e38 540
1.2 drag 3 1440 540 -3e38 3e38 0.2
2.0 touch-move 1 1440 540
)");
    ASSERT_TRUE(script.Ok()) << script.Error();
    app::GameSession session(app::SessionOptions{});
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    engine::Runtime& rt = session.Runtime();
    // Set up before the first step, so that complaints about bad numbers are caught from the first
    // frame on.
    engine::LogCapture log(rt.GetLog());
    app::ScriptPlayer player(script.Value().events);
    auto& input = rt.GetService<engine::Input>();
    auto finite = [](engine::Vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    // The last event is due at 2.0, so the loop runs on well past it and a bad value has time to
    // spread from one object to another.
    while (rt.GetTime().gameTime < 6) {
        // Events are timed on the unscaled clock, while the loop ends on game time. The frame
        // number is that of the step about to run, hence the + 1.
        player.Feed(input, rt.GetTime().unscaledTime, static_cast<int64_t>(rt.GetTime().frameCount) + 1);
        rt.Step(1.0f / 60.0f);
    }
    // Makes sure that the play has reached scene 1. Poses that were finite in another scene would
    // prove nothing about the drag.
    ASSERT_EQ(rt.Scenes().CurrentIndex(), 1);
    for (const auto& o : rt.Objects()) {
        EXPECT_TRUE(finite(o->GetTransform().Position())) << o->Name();
        EXPECT_TRUE(finite(o->GetTransform().EulerAngles())) << o->Name();
    }
    EXPECT_EQ(log.CountContaining("non-finite"), 0) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.CountContaining("not finite"), 0) << ::testing::PrintToString(log.Texts());
}

// A script edited by hand need not be in time order: the player feeds by
// time, and events of one time keep the order of their lines (a pointer
// move before the press at the same moment).
TEST(InputScript, EventsAreOrderedByTimeWhateverTheirOrderInTheFile) {
    const auto parsed = app::ParseInputScript(R"(2 key-down Space
0.5 touch-down 1 10 20
1 pointer 300 200
1 press
0.25 pointer 5 5
2.5 key-up Space
1.5 release
)");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    std::vector<std::string> lines;
    for (const auto& e : parsed.Value().events) lines.push_back(app::FormatScriptEvent(e));
    // "1 pointer" and "1 press" share a time and must keep their order, so the sort has to be
    // stable. Swapped, the press would land at the pointer's old place, (5, 5).
    EXPECT_EQ(lines,
              (std::vector<std::string>{"0.25 pointer 5 5", "0.5 touch-down 1 10 20", "1 pointer 300 200",
                                        "1 press", "1.5 release", "2 key-down Space", "2.5 key-up Space"}));

    // Fed frame by frame, every event comes in its own frame, none held back
    // by a later one written above it.
    app::ScriptPlayer player(parsed.Value().events);
    // A bare runtime with just the input service is enough here, since no scene has to react to
    // the events.
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    auto& input = rt.AddService<engine::Input>(rt);
    struct Moment {
        double time;
        bool pressed, space;
    };
    // Each moment lies after one change and before the next: the press at 1, the release at 1.5,
    // Space down at 2. The feeding stops near 2.2, so the key-up at 2.5 is not reached and Space
    // is still held.
    const Moment moments[] = {
        {0.3, false, false}, {1.0, true, false}, {1.6, false, false}, {2.2, false, true}};
    // Declared outside both loops so that the clock runs on from one moment to the next instead of
    // starting over.
    double now = 0;
    for (const Moment& m : moments) {
        // Adding 0.05 again and again drifts a little, so the small margin keeps the frame at
        // m.time itself inside the loop even if the sum lands just above it.
        for (; now <= m.time + 1e-9; now += 0.05) {
            player.Feed(input, now, static_cast<int64_t>(rt.GetTime().frameCount) + 1);
            rt.Step(0.05f);
        }
        EXPECT_EQ(input.PointerButtonHeld(0), m.pressed) << "at " << m.time;
        EXPECT_EQ(input.KeyHeld("Space"), m.space) << "at " << m.time;
    }
}

// Mouse buttons, motion and the wheel reach the input service as a person's
// mouse would, before the frames a script names.
TEST(InputScript, TheMouseAndTheWheelArriveBeforeTheFramesTheScriptNames) {
    // The lines are out of order on purpose, "@4" before "@3" and a timed event after framed ones,
    // so the player cannot rely on reading them from top to bottom.
    const auto parsed = app::ParseInputScript(R"(@2 button-down 1
@2 move 5 -3
@4 button-up 1
@3 wheel 2
0 key-down w
@5 key-up w
)");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    app::ScriptPlayer player(parsed.Value().events);
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    auto& input = rt.AddService<engine::Input>(rt);
    // What the input service must report after one step. The first three are edges that hold for a
    // single frame; w is a held state, and motion is the movement of that frame alone.
    struct Frame {
        bool rightDown, rightUp, wheelDown, w;
        engine::Vec2 motion;
    };
    // Rows stand for frames 1 to 5. The timed key-down arrives in frame 1, the button and the
    // motion (5, -3) in frame 2, the wheel in frame 3, the button's release in frame 4 and the
    // key-up in frame 5. The motion is back to zero in frame 3.
    const Frame frames[] = {
        {false, false, false, true, {0, 0}},  {true, false, false, true, {5, -3}},
        {false, false, true, true, {0, 0}},   {false, true, false, true, {0, 0}},
        {false, false, false, false, {0, 0}},
    };
    for (const Frame& f : frames) {
        // frameCount is still 0 before the first step, so the + 1 makes "@1" the first frame and
        // "@2" the second row of the table.
        player.Feed(input, rt.GetTime().unscaledTime, static_cast<int64_t>(rt.GetTime().frameCount) + 1);
        rt.Step(1.0f / 60.0f);
        const auto frame = rt.GetTime().frameCount;
        // The same button is asked for in two ways, as the key Mouse1 when it goes down and as
        // pointer button 1 when it goes up, so both views must follow the scripted event.
        EXPECT_EQ(input.KeyWentDown(engine::Key::Mouse1), f.rightDown) << "frame " << frame;
        EXPECT_EQ(input.PointerButtonWentUp(1), f.rightUp) << "frame " << frame;
        EXPECT_EQ(input.KeyWentDown(engine::Key::WheelUp), f.wheelDown) << "frame " << frame;
        EXPECT_EQ(input.KeyHeld(engine::Key::W), f.w) << "frame " << frame;
        EXPECT_EQ(input.PointerDelta(), f.motion) << "frame " << frame;
    }
    EXPECT_TRUE(player.Finished());
}

// Plays with the autopilot while recording its input, then replays the
// recording in a fresh run: the same input gives the same game.
TEST(InputScript, ARecordedPlayReplaysToTheSameEnd) {
    // Runs one play to its win or to 200 s of game time. Pass either a pilot with a record string
    // or a script: the pilot's branch writes through record and the other one reads script, and
    // neither checks for null.
    auto play = [](app::Autopilot* pilot, app::ScriptPlayer* script, std::string* record) {
        app::GameSession session(app::SessionOptions{});
        std::string error;
        EXPECT_TRUE(session.Start(error)) << error;
        engine::Runtime& rt = session.Runtime();
        auto& input = rt.GetService<engine::Input>();
        app::Reporter reporter(nullptr, nullptr);
        while (rt.GetTime().gameTime < 200 && !reporter.Summary().won) {
            if (pilot) {
                // The pilot feeds the input service itself and returns what it fed, so the
                // recording holds the events that this very step is about to see.
                for (const auto& e : pilot->Feed(rt, input)) *record += app::FormatScriptEvent(e) + "\n";
            } else {
                script->Feed(input, rt.GetTime().unscaledTime,
                             static_cast<int64_t>(rt.GetTime().frameCount) + 1);
            }
            // Both plays must use this same step. The recorded text holds events without header
            // lines, so nothing would refuse a replay at another rate.
            rt.Step(1.0f / 60.0f);
            // Watched after each step, so the loop condition sees a win at once and the frame
            // count of the summary is the same for both plays.
            reporter.Watch(rt);
        }
        return reporter.Summary();
    };
    app::Autopilot pilot;
    std::string recorded;
    const app::PlaySummary first = play(&pilot, nullptr, &recorded);
    // Stops here if the pilot did not win, since two plays that merely ran out of time would make
    // the comparison below say little.
    ASSERT_TRUE(first.won);

    auto events = app::ParseInputScript(recorded);
    ASSERT_TRUE(events.Ok()) << events.Error();
    app::ScriptPlayer player(std::move(events).Value().events);
    const app::PlaySummary second = play(nullptr, &player, nullptr);
    EXPECT_TRUE(second.won);
    EXPECT_EQ(second.kills, first.kills);
    // An equal frame count is the strictest check here: one event delivered a frame late could
    // still lead to a win, but would be likely to shift its moment.
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.health, first.health);
}

}  // namespace
