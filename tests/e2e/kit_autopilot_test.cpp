// The kit's autopilot on the real kit level, headless, as the executable runs
// it: it plays to its result through keys, mouse buttons, the wheel and mouse
// motion, the reporter prints a line per notable event and the summary, and
// the recording of that play replays to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/headless.h"
#include "app/play/kit_reporter.h"
#include "app/play/reporter.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/player_character.h"
#include "support/project_dir.h"
#include "support/started_session.h"

namespace {

struct PlayResult {
    int status = -1;
    std::string out;
};

PlayResult Play(app::HeadlessOptions options) {
    options.session.startSceneName = "Scene";
    testing::internal::CaptureStdout();
    PlayResult run;
    run.status = app::RunHeadless(options);
    run.out = testing::internal::GetCapturedStdout();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The summary without the wall time, which differs from run to run.
std::string SummaryOf(const std::string& out) {
    for (std::string line : Lines(out)) {
        if (line.rfind("summary: ", 0) != 0) continue;
        const size_t wall = line.find(", ", line.find(" frames"));
        const size_t close = line.find(')', wall);
        return wall == std::string::npos || close == std::string::npos ? line
                                                                       : line.erase(wall, close - wall);
    }
    return "";
}

// The event lines (those that start with the game time).
std::vector<std::string> EventLines(const std::string& out) {
    std::vector<std::string> events;
    for (const std::string& line : Lines(out))
        if (line.rfind('[', 0) == 0) events.push_back(line);
    return events;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A target fell while `weapon` was in hand: between its line and the next weapon change.
bool KilledWith(const std::vector<std::string>& lines, const std::string& weapon) {
    bool inHand = false;
    for (const std::string& l : lines) {
        if (l.find("weapon in hand: ") != std::string::npos)
            inHand = l.find("weapon in hand: " + weapon + " ") != std::string::npos;
        else if (inHand && l.find("target killed: ") != std::string::npos)
            return true;
    }
    return false;
}

// The whole play: every weapon kind kills, the pick-ups are collected, the
// rifle fires in both modes and zooms, and the twelfth kill wins. Then its
// recording, replayed, ends the same way, line for line.
TEST(KitAutopilotPlay, PlaysTheLevelToItsWinAndTheRecordingReplaysIt) {
    const testing_support::ProjectDir dir("kit_play");
    const std::string recording = dir.Path() + "/play.txt";
    app::HeadlessOptions options;
    options.timeLimit = 300;
    options.record = recording;
    const PlayResult played = Play(options);
    ASSERT_EQ(played.status, app::kExitWon) << played.out;
    const std::vector<std::string> events = EventLines(played.out);
    for (const char* line :
         {"in the kit's level \"Scene\"", "fire mode: single", "zoomed in: aiming down the sights",
          "zoomed out", "ammunition: type 1", "reloading the rifle", "reloaded: ", "reloading the launcher",
          "picked up: ammunition 0 (60 rounds)", "burst: barrel0", "hurt", "picked up: health (40 points)",
          "picked up: grenade", "fire mode: automatic", "target back up: ", "won: 12 targets killed"})
        EXPECT_TRUE(Has(events, line)) << "no line with \"" << line << "\" in\n" << played.out;
    // The rifle's kills come before the first change; every other kind kills while in hand.
    EXPECT_TRUE(Has(events, "target killed: target near")) << played.out;
    for (const char* weapon : {"launcher", "crossbow", "knife"})
        EXPECT_TRUE(KilledWith(events, weapon)) << "no kill with the " << weapon << "\n" << played.out;
    const std::string summary = SummaryOf(played.out);
    EXPECT_EQ(summary.rfind("summary: won after ", 0), 0u) << played.out;
    EXPECT_NE(summary.find(": 12 kills, health 100, 3 pick-up(s), rounds left: rifle "), std::string::npos)
        << summary;

    // It played through the input a person gives: keys, both buttons, the wheel, the mouse.
    std::ifstream in(recording);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* verb : {" key-down w", " key-down e", " key-down r", " key-down 2", " key-down 4",
                             " button-down 0", " button-down 1", " wheel -1", " move "})
        EXPECT_NE(text.str().find(verb), std::string::npos) << "the recording has no \"" << verb << "\"";

    app::HeadlessOptions replay;
    replay.timeLimit = 300;
    replay.script = recording;
    const PlayResult replayed = Play(replay);
    EXPECT_EQ(replayed.status, played.status);
    EXPECT_EQ(SummaryOf(replayed.out), summary);
    EXPECT_EQ(EventLines(replayed.out), events) << replayed.out;
}

class KitAutopilotFrameRate : public testing::TestWithParam<float> {};

// Another frame rate plays another game, to the same result.
TEST_P(KitAutopilotFrameRate, WinsTheLevel) {
    app::HeadlessOptions options;
    options.fps = GetParam();
    options.timeLimit = 300;
    options.quiet = true;
    const PlayResult run = Play(options);
    EXPECT_EQ(run.status, app::kExitWon) << run.out;
    EXPECT_EQ(run.out.rfind("summary: won after ", 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Rates, KitAutopilotFrameRate, testing::Values(30.0f, 144.0f),
                         [](const testing::TestParamInfo<float>& p) {
                             return std::to_string(static_cast<int>(p.param)) + "fps";
                         });

TEST(KitAutopilotPlay, ATimeLimitEndsItUnfinished) {
    app::HeadlessOptions options;
    options.timeLimit = 10;
    const PlayResult run = Play(options);
    EXPECT_EQ(run.status, app::kExitUnfinished) << run.out;
    EXPECT_NE(SummaryOf(run.out).find("summary: not finished after 10.0 s of game time (600 frames)"),
              std::string::npos)
        << run.out;
}

// The player's death is reported, loses the play, and ends it a second later.
TEST(KitReporter, ThePlayersDeathLosesThePlay) {
    const auto session = e2e_support::StartedSession(2);
    ASSERT_TRUE(session);
    engine::Runtime& rt = session->Runtime();
    std::FILE* lines = std::tmpfile();
    ASSERT_NE(lines, nullptr);
    app::KitReporter reporter(lines, nullptr);
    rt.Steps(10, 1.0f / 60);
    reporter.Watch(rt);
    Tarrow::PlayerCharacter* player = Tarrow::PlayerCharacter::Instance();
    ASSERT_NE(player, nullptr);
    auto blow = std::make_shared<Tarrow::DamageInfo>();
    blow->SetInfo(1000, &player->GetTransform(), nullptr, Tarrow::EDamageType::Impact);
    player->TakeDamage(blow);
    rt.Step(1.0f / 60);
    reporter.Watch(rt);
    EXPECT_EQ(reporter.ExitStatus(), app::kExitLost);
    EXPECT_FALSE(reporter.Over(rt)) << "the death steps are watched a while";
    for (int i = 0; i < 61 && !reporter.Over(rt); ++i) {
        rt.Step(1.0f / 60);
        reporter.Watch(rt);
    }
    EXPECT_TRUE(reporter.Over(rt));
    std::rewind(lines);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), lines));
    std::fclose(lines);
    EXPECT_NE(text.find("died: the player is dead"), std::string::npos) << text;
    EXPECT_NE(text.find("health   0"), std::string::npos) << text;
}

}  // namespace
