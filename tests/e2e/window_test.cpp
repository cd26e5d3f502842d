// The executable in its window, under a virtual X server: what it draws
// (read back from its screenshot) and what a click through SDL's event
// queue does. Skipped where xvfb-run is not installed or the executable was
// built without its window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
    int r, g, b;
};

// A decoded screenshot, read in the engine's screen pixels (y up).
class Screenshot {
public:
    explicit Screenshot(const std::string& file) {
        m_pixels = stbi_load(file.c_str(), &m_width, &m_height, &m_channels, 3);
    }
    ~Screenshot() { stbi_image_free(m_pixels); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool Loaded() const { return m_pixels != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int yUp) const {
        const unsigned char* p = m_pixels + (static_cast<ptrdiff_t>(m_height - 1 - yUp) * m_width + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* m_pixels = nullptr;
    int m_width = 0, m_height = 0, m_channels = 0;
};

bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command, its standard error joined to its output.
RunResult Capture(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        // The tests' build of the executable, which knows the classes of their scenes.
        const char* given = std::getenv("SHOOTER_EXE");
        m_shooter = given ? fs::path(given) : fs::path(SHOOTER_WINDOW_TEST_EXE);
        ASSERT_TRUE(fs::exists(m_shooter)) << m_shooter;
        // Only the window's build knows its options: asked here, without a
        // display, so that a missing window is told apart from one that fails.
        const RunResult help = Capture("'" + m_shooter.string() + "' --help");
        ASSERT_EQ(help.exitCode, 0) << help.output;
        if (help.output.find("--screenshot") == std::string::npos)
            GTEST_SKIP() << "the executable was built without its window";
        const RunResult probe = Run("--has-window");
        ASSERT_EQ(probe.exitCode, 0) << "no window opens under xvfb-run: " << probe.output;
        m_png = (fs::temp_directory_path() /
                 ("window_test_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                    .string();
    }
    void TearDown() override {
        if (!m_png.empty()) fs::remove(m_png);
    }

    // Runs the executable on its own virtual display with the test scenes.
    // Runs, trying again when the virtual X server itself failed to start (two
    // servers racing for a display number), which says nothing of the game.
    RunResult Run(const std::string& args, const std::string& assets = SHOOTER_TEST_DATA_DIR "/window") {
        RunResult r;
        for (int attempt = 0; attempt < 3; ++attempt) {
            r = RunOnce(args, assets, attempt);
            if (r.output.find("Xvfb failed to start") == std::string::npos &&
                r.output.find("Cannot open display") == std::string::npos &&
                r.output.find("none can be opened") == std::string::npos &&
                r.output.find("No display can be opened") == std::string::npos)
                break;
        }
        return r;
    }

    RunResult RunOnce(const std::string& args, const std::string& assets, int attempt) {
        // Each run asks for its own display number so that parallel tests do not collide.
        const int display = 200 + static_cast<int>((getpid() * 7 + attempt * 1009) % 3000);
        // Under the sanitizers the X, D-Bus and GL driver libraries leak at
        // exit (outside this code base, some from modules already unloaded,
        // so they cannot be suppressed by name): the window's process runs
        // without leak detection, with every other check left on.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        const std::string command = "xvfb-run -a -n " + std::to_string(display) +
                                    " -s '-screen 0 1024x768x24' env LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS='" +
                                    asanOptions + "' '" + m_shooter.string() + "' " + args + " --assets '" +
                                    assets + "' --size " + std::to_string(kWidth) + "x" +
                                    std::to_string(kHeight);
        return Capture(command);
    }

    fs::path m_shooter;
    std::string m_png;
};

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
        // Play: 260 x 70 at the centre, 40 px up; its green over the menu's background.
        const Rgb play = shot.At(320 - 110, 180 + 40);
        EXPECT_TRUE(Near(play, {46, 136, 68}, 8)) << Show(play);
        const Rgb outside = shot.At(320 - 140, 180 + 40);
        EXPECT_TRUE(Near(outside, {27, 36, 48}, 8)) << Show(outside);
    }
    const RunResult click = Run("--frames 8 --click 210,220@3", SHOOTER_ASSETS_DIR);
    EXPECT_NE(click.output.find("scene at exit: 1 (Scene)"), std::string::npos) << click.output;

    const RunResult level = Run("--scene 1 --screenshot '" + m_png + "' --frames 4", SHOOTER_ASSETS_DIR);
    ASSERT_EQ(level.exitCode, 0) << level.output;
    Screenshot shot(m_png);
    ASSERT_TRUE(shot.Loaded());
    // The health bar, full, 300 x 24 at (20, 18) from the top-left corner.
    const Rgb bar = shot.At(170, kHeight - 30);
    EXPECT_TRUE(Near(bar, {48, 208, 64}, 8)) << Show(bar);
}
