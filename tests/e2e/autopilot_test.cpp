#include "app/play/autopilot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/play/headless.h"
#include "app/play/reporter.h"
#include "engine/input/input.h"
#include "support/started_session.h"

namespace {

struct Play {
    float fps;
    int width, height;  // the screen, which lays the controls out
};

void PrintTo(const Play& p, std::ostream* out) {
    *out << p.fps << " fps on " << p.width << "x" << p.height;
}

std::string Name(const testing::TestParamInfo<Play>& p) {
    return std::to_string(static_cast<int>(p.param.fps)) + "fps_" + std::to_string(p.param.width) + "x" +
           std::to_string(p.param.height);
}

class AutopilotPlay : public testing::TestWithParam<Play> {};

// The game time it takes grows by little with the frame rate or the screen:
// a slower play means the pilot stumbles somewhere.
TEST_P(AutopilotPlay, PlaysFromTheMenuToTheWinPanel) {
    const Play play = GetParam();
    const auto session = e2e_support::StartedSession();
    ASSERT_TRUE(session);
    engine::Runtime& rt = session->Runtime();
    auto& input = rt.GetService<engine::Input>();
    input.SetScreenSize(play.width, play.height);
    app::Autopilot pilot;
    app::Reporter reporter(stdout);
    std::string lastGoal;
    while (rt.GetTime().gameTime < 300 && !reporter.Summary().won) {
        pilot.Feed(rt, input);
        rt.Step(1.0f / play.fps);
        reporter.Watch(rt);
        if (pilot.Goal() != lastGoal) {
            lastGoal = pilot.Goal();
            std::printf("[%7.2fs] autopilot: %s\n", rt.GetTime().gameTime, lastGoal.c_str());
        }
    }
    reporter.PrintSummary(0);
    EXPECT_TRUE(reporter.Summary().won);
    EXPECT_LT(reporter.Summary().gameTime, 45.0);
    EXPECT_GE(reporter.Summary().adverts, 1);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AutopilotPlay,
                         testing::Values(Play{24, 1920, 1080}, Play{30, 1920, 1080}, Play{40, 1920, 1080},
                                         Play{50, 1920, 1080}, Play{60, 1920, 1080}, Play{75, 1920, 1080},
                                         Play{90, 1920, 1080}, Play{120, 1920, 1080}, Play{144, 1920, 1080},
                                         Play{240, 1920, 1080}),
                         Name);
// The window's default size, the layout's reference size and a crowded one,
// where buttons cover the middle of the touch field.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, AutopilotPlay,
                         testing::Values(Play{60, 1280, 720}, Play{60, 800, 600}, Play{60, 640, 360}), Name);

// A lost game ends the run with its summary soon after the game-over panel,
// not at the time limit, and says so in the exit status.
TEST(HeadlessRun, ALostGameEndsTheRunAsLost) {
    const auto script =
        std::filesystem::temp_directory_path() / ("idle_" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "# the player stands still in the level\n";
    app::HeadlessOptions options;
    options.session.startScene = 1;
    options.script = script.string();
    options.quiet = true;
    options.timeLimit = 400;
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    const std::string out = testing::internal::GetCapturedStdout();
    std::filesystem::remove(script);
    EXPECT_EQ(status, app::kExitLost) << out;
    EXPECT_EQ(out.rfind("summary: lost after ", 0), 0u) << "quiet: the summary only\n" << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    const double endedAt = std::stod(out.substr(std::string("summary: lost after ").size()));
    EXPECT_LT(endedAt, 200) << out;

    // Stopped by the limit first: neither won nor lost.
    options.timeLimit = 5;
    std::ofstream(script) << "# again\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunHeadless(options), app::kExitUnfinished);
    testing::internal::GetCapturedStdout();
    std::filesystem::remove(script);
}

}  // namespace
