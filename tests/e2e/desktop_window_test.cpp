// The game's level in its window, played from the keyboard and the mouse:
// keys and clicks go through SDL's own event queue, as a person's would.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/window_runner.h"

namespace {

using namespace testing_support;
constexpr int kWidth = 640, kHeight = 360;  // the fixture's window size

// The player's position from the "player at exit: (x, y, z)" line.
bool PlayerAtExit(const std::string& output, float& x, float& z) {
    const size_t at = output.find("player at exit: (");
    float y = 0;
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at, "player at exit: (%f, %f, %f)", &x, &y, &z) == 3;
}

TEST_F(WindowTest, HoldingWWalksThePlayerForward) {
    const RunResult still = Run("--scene 1 --frames 60", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(still.exitCode, 0) << still.output;
    float x0 = 0, z0 = 0;
    ASSERT_TRUE(PlayerAtExit(still.output, x0, z0)) << still.output;

    const RunResult walked = Run("--scene 1 --frames 60 --key W@5-60", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(walked.exitCode, 0) << walked.output;
    float x = 0, z = 0;
    ASSERT_TRUE(PlayerAtExit(walked.output, x, z)) << walked.output;
    EXPECT_GT(z - z0, 0.5f) << walked.output;
    EXPECT_NEAR(x, x0, 0.2f) << walked.output;
}

TEST_F(WindowTest, LeftButtonOverTheTouchFieldFires) {
    // The right half of the screen away from its buttons is the touch field.
    const RunResult shot = Run("--scene 1 --frames 20 --echo-log --click 480,250@10", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_NE(shot.output.find("gunnnnnn"), std::string::npos) << shot.output;

    const RunResult none = Run("--scene 1 --frames 20 --echo-log", SHOOTER_ASSETS_DIR);
    EXPECT_EQ(none.output.find("gunnnnnn"), std::string::npos) << none.output;
}

TEST_F(WindowTest, EscapeOpensThePausePanel) {
    const RunResult run =
        Run("--scene 1 --frames 15 --key Escape@5 --screenshot '" + m_png + "'", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("] paused"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene at exit: 1 (Level)"), std::string::npos) << "Escape did not quit\n"
                                                                              << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    // RESUME: 300 x 90 canvas units at the centre, 20 up; the canvas fits 1280 x 720 into the
    // window, half a pixel a unit here. Its green over the panel, left of its label.
    const Rgb resume = shot.At(kWidth / 2 - 50, kHeight / 2 + 10);
    EXPECT_TRUE(Near(resume, {46, 136, 68}, 8)) << Show(resume);
}

// On the crowded small screen too, the autopilot plays the window's level as
// fast as it does headless (33.6 s of game time at 60 frames per second),
// and its play ends with the win as it does there.
TEST_F(WindowTest, TheAutopilotWinsInTheWindowAsFastAsHeadless) {
    const RunResult run = Run("--autopilot --unpaced --frames 3000", SHOOTER_ASSETS_DIR);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t at = run.output.find("summary: won after ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_LT(std::stod(run.output.substr(at + std::string("summary: won after ").size())), 36.0)
        << run.output;
}

TEST_F(WindowTest, F11TurnsFullScreenOn) {
    const RunResult run = Run("--frames 12 --key F11@3 --screenshot '" + m_png + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    // The virtual screen is 1024 x 768.
    EXPECT_EQ(shot.Width(), 1024) << run.output;
    EXPECT_EQ(shot.Height(), 768);
}

}  // namespace
