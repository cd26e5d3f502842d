#include "app/play/input_script.h"

#include <gtest/gtest.h>

#include "app/play/autopilot.h"
#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/input/input.h"

namespace {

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
9 quit
)";
    const auto parsed = app::ParseInputScript(text);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const std::vector<app::ScriptEvent>& events = parsed.Value();
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[0].verb, app::ScriptEvent::Verb::Tap);
    EXPECT_EQ(events[4].verb, app::ScriptEvent::Verb::Drag);
    EXPECT_EQ(events[4].to, engine::Vec2(100, 0));
    // Formatting and parsing again gives the same events.
    std::string again;
    for (const auto& e : events) again += app::FormatScriptEvent(e) + "\n";
    const auto again_parsed = app::ParseInputScript(again);
    ASSERT_TRUE(again_parsed.Ok()) << again_parsed.Error();
    const std::vector<app::ScriptEvent>& reparsed = again_parsed.Value();
    ASSERT_EQ(reparsed.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(app::FormatScriptEvent(reparsed[i]), app::FormatScriptEvent(events[i]));

    const std::pair<const char*, const char*> broken[] = {
        {"x tap 1 2", "line 1: the time 'x'"},
        {"1 fly 1 2", "unknown verb 'fly'"},
        {"1 tap 1", "'tap' takes 2 numbers"},
        {"1 key-down Hyperspace", "unknown key 'Hyperspace'"},
        {"1 tap 1 2 3", "unexpected '3'"},
        {"-1 press", "the time '-1'"},
        {"1 drag 1 0 0 1 1 -2", "duration must not be negative"},
    };
    for (auto [line, message] : broken) {
        const auto refused = app::ParseInputScript(line);
        ASSERT_FALSE(refused.Ok()) << line;
        EXPECT_NE(refused.Error().find(message), std::string::npos) << line << ": " << refused.Error();
    }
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
    for (const auto& e : parsed.Value()) lines.push_back(app::FormatScriptEvent(e));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"0.25 pointer 5 5", "0.5 touch-down 1 10 20", "1 pointer 300 200",
                                        "1 press", "1.5 release", "2 key-down Space", "2.5 key-up Space"}));

    // Fed frame by frame, every event comes in its own frame, none held back
    // by a later one written above it.
    app::ScriptPlayer player(parsed.Value());
    engine::Runtime rt;
    rt.SetConsoleEcho(false);
    auto& input = rt.AddService<engine::Input>(rt);
    struct Moment {
        double time;
        bool pressed, space;
    };
    const Moment moments[] = {
        {0.3, false, false}, {1.0, true, false}, {1.6, false, false}, {2.2, false, true}};
    double now = 0;
    for (const Moment& m : moments) {
        for (; now <= m.time + 1e-9; now += 0.05) {
            player.Feed(input, now);
            rt.Step(0.05f);
        }
        EXPECT_EQ(input.PointerButtonHeld(0), m.pressed) << "at " << m.time;
        EXPECT_EQ(input.KeyHeld("Space"), m.space) << "at " << m.time;
    }
}

// Plays with the autopilot while recording its input, then replays the
// recording in a fresh run: the same input gives the same game.
TEST(InputScript, ARecordedPlayReplaysToTheSameEnd) {
    auto play = [](app::Autopilot* pilot, app::ScriptPlayer* script, std::string* record) {
        app::GameSession session(app::SessionOptions{});
        std::string error;
        EXPECT_TRUE(session.Start(error)) << error;
        engine::Runtime& rt = session.Runtime();
        auto& input = rt.GetService<engine::Input>();
        app::Reporter reporter(nullptr, nullptr);
        while (rt.GetTime().gameTime < 200 && !reporter.Summary().won) {
            if (pilot) {
                for (const auto& e : pilot->Feed(rt, input)) *record += app::FormatScriptEvent(e) + "\n";
            } else {
                script->Feed(input, rt.GetTime().unscaledTime);
            }
            rt.Step(1.0f / 60.0f);
            reporter.Watch(rt);
        }
        return reporter.Summary();
    };
    app::Autopilot pilot;
    std::string recorded;
    const app::PlaySummary first = play(&pilot, nullptr, &recorded);
    ASSERT_TRUE(first.won);

    auto events = app::ParseInputScript(recorded);
    ASSERT_TRUE(events.Ok()) << events.Error();
    app::ScriptPlayer player(std::move(events).Value());
    const app::PlaySummary second = play(nullptr, &player, nullptr);
    EXPECT_TRUE(second.won);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.health, first.health);
}

}  // namespace
