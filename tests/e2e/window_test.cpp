// The executable in its window, under a virtual X server: what it draws
// (read back from its screenshot) and what a click through SDL's event
// queue does. Skipped where xvfb-run is not installed or the executable was
// built without its window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/window_runner.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Near;
using testing_support::Rgb;
using testing_support::RunResult;
using testing_support::Screenshot;
using testing_support::Show;
using testing_support::WindowTest;

constexpr int kWidth = 640, kHeight = 360;

TEST_F(WindowTest, ScreenshotShowsTheSceneThroughTheCameraAndTheUiOnTop) {
    const RunResult run = Run("--screenshot '" + m_png + "' --frames 5");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded()) << run.output;
    ASSERT_EQ(shot.Width(), kWidth);
    ASSERT_EQ(shot.Height(), kHeight);

    // UI rectangles laid out by their anchors on this screen size, in their own colours.
    struct Spot {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Spot spots[] = {
        {"blue panel at the bottom-left", 60, 40, {0, 0, 255}},
        {"filled half of the green bar", 480, 30, {0, 255, 0}},
        {"orange button at the top-right, off its label", 515, 295, {255, 128, 0}},
        {"black caption at the top-left, off its text", 14, 346, {0, 0, 0}},
    };
    for (const Spot& s : spots)
        EXPECT_TRUE(Near(shot.At(s.x, s.y), s.colour)) << s.what << ": " << Show(shot.At(s.x, s.y));

    // The unfilled half of the bar shows what is behind it, as does the
    // shadows-only cube: both read as the background left of the red cube.
    const Rgb background = shot.At(5, 180);
    EXPECT_TRUE(Near(shot.At(600, 30), background)) << Show(shot.At(600, 30));
    EXPECT_TRUE(Near(shot.At(133, 180), background))
        << "shadows-only cube drawn: " << Show(shot.At(133, 180));

    // The lit red cube in the middle of the camera's view.
    const Rgb cube = shot.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(cube.r, 120) << Show(cube);
    EXPECT_LT(cube.g, 30) << Show(cube);
    EXPECT_LT(cube.b, 30) << Show(cube);

    // The caption's white text stands on its black rectangle (x 10..250, y 300..350).
    int white = 0, black = 0;
    for (int y = 302; y < 348; ++y)
        for (int x = 12; x < 248; ++x) {
            const Rgb c = shot.At(x, y);
            white += Near(c, {255, 255, 255}, 10);
            black += Near(c, {0, 0, 0}, 10);
        }
    EXPECT_GT(white, 200) << "no text drawn";
    EXPECT_GT(black, 5000);
}

TEST_F(WindowTest, ResizedWindowLaysTheUiOutAgainByItsAnchors) {
    const RunResult run = Run("--screenshot '" + m_png + "' --frames 8 --resize 800x450@3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(shot.Width(), 800);
    ASSERT_EQ(shot.Height(), 450);
    // The panel keeps to the bottom-left corner, the button to the new top-right one.
    EXPECT_TRUE(Near(shot.At(60, 40), {0, 0, 255})) << Show(shot.At(60, 40));
    EXPECT_TRUE(Near(shot.At(800 - 125, 450 - 65), {255, 128, 0})) << Show(shot.At(800 - 125, 450 - 65));
}

TEST_F(WindowTest, ClickOnTheButtonLoadsTheSecondScene) {
    // Pressed at frame 3, released at frame 4, over the button's centre.
    const RunResult run = Run("--screenshot '" + m_png + "' --frames 8 --click 570,320@3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("scene at exit: 1 (Second)"), std::string::npos) << run.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), {255, 0, 255}))
        << Show(shot.At(kWidth / 2, kHeight / 2));

    // A click beside the button leaves the first scene in place.
    const RunResult miss = Run("--frames 8 --click 400,320@3");
    ASSERT_EQ(miss.exitCode, 0) << miss.output;
    EXPECT_NE(miss.output.find("scene at exit: 0 (First)"), std::string::npos) << miss.output;
}

TEST_F(WindowTest, AdvertCoversTheScreenAndItsCloseButtonTakesTheClick) {
    // The advert button (bottom centre) shows the advert once it has loaded (0.1 s).
    const RunResult shown = Run("--screenshot '" + m_png + "' --frames 20 --click 320,30@15");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    {
        Screenshot shot(m_png);
        ASSERT_TRUE(shot.Loaded());
        EXPECT_TRUE(Near(shot.At(60, 40), {18, 18, 23})) << "panel not covered: " << Show(shot.At(60, 40));
        EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2 + 60), {242, 191, 51}))
            << Show(shot.At(kWidth / 2, kHeight / 2 + 60));
    }

    // The close button sits over the scene's "Next" button: the click closes
    // the advert and does not reach the button under it.
    const RunResult closed =
        Run("--screenshot '" + m_png + "' --frames 25 --click 320,30@15 --click 600,320@20");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_NE(closed.output.find("scene at exit: 0 (First)"), std::string::npos) << closed.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    EXPECT_TRUE(Near(shot.At(60, 40), {0, 0, 255})) << "advert still shown: " << Show(shot.At(60, 40));
}

// The first scene's looping 440 Hz tone reaches the audio device: SDL's disk
// driver writes what the device plays (stereo floats) to a file.
TEST_F(WindowTest, TheScenesSoundIsPlayedThroughTheAudioDevice) {
    const std::string raw = m_png + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    const RunResult run = Run("--frames 40 --echo-log");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("audio: playing through 'disk' at 44100 Hz"), std::string::npos) << run.output;

    std::vector<float> samples(fs::exists(raw) ? fs::file_size(raw) / sizeof(float) : 0);
    if (FILE* f = std::fopen(raw.c_str(), "rb")) {
        samples.resize(std::fread(samples.data(), sizeof(float), samples.size(), f));
        std::fclose(f);
    }
    fs::remove(raw);
    // Frames that sound (the device plays silence while its queue is empty),
    // the sign changes between them, and whether both sides agree.
    int sounding = 0, crossings = 0, sidesApart = 0;
    float previous = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const float left = samples[i], right = samples[i + 1];
        sidesApart += std::abs(left - right) > 1e-6f;
        if (std::abs(left) < 1e-4f) continue;
        ++sounding;
        crossings += (left < 0) != (previous < 0) && previous != 0;
        previous = left;
    }
    ASSERT_GT(sounding, 44100 / 10) << "less than 0.1 s of sound in " << samples.size() / 2 << " frames";
    EXPECT_EQ(sidesApart, 0) << "a flat source sounds the same on both sides";
    EXPECT_NEAR(crossings * 44100.0 / sounding, 880.0, 30.0) << "two sign changes per cycle of 440 Hz";
}

}  // namespace

// The game's own scenes in the window: the menu's Play button where its
// rectangle says, a click on it reaching the level, and the level's health bar.
TEST_F(WindowTest, TheGamesMenuAndLevelRenderAndPlayReachesTheLevel) {
    const RunResult menu = Run("--screenshot '" + m_png + "' --frames 4", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(menu.exitCode, 0) << menu.output;
    {
        Screenshot shot(m_png);
        ASSERT_TRUE(shot.Loaded());
        // Play: 400 x 100 units at the centre, 55 up, at half a pixel per unit on this
        // screen; its green over the menu's background.
        const Rgb play = shot.At(320 - 90, 180 + 27);
        EXPECT_TRUE(Near(play, {46, 136, 68}, 8)) << Show(play);
        const Rgb outside = shot.At(320 - 110, 180 + 27);
        EXPECT_TRUE(Near(outside, {27, 36, 48}, 8)) << Show(outside);
    }
    const RunResult click = Run("--frames 8 --click 230,207@3", SHOOTER_ASSETS_DIR);
    EXPECT_NE(click.output.find("scene at exit: 1 (Level)"), std::string::npos) << click.output;

    const RunResult level = Run("--scene 1 --screenshot '" + m_png + "' --frames 4", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(level.exitCode, 0) << level.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    // The health bar, full, 420 x 32 units 40 from the left and 24 from the top.
    const Rgb bar = shot.At(170, kHeight - 20);
    EXPECT_TRUE(Near(bar, {48, 208, 64}, 8)) << Show(bar);
}
