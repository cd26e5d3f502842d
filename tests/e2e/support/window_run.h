// Running the executable in its window under a virtual X server, and
// reading back its screenshots: the fixture of the window tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace window_support {

inline constexpr int kWidth = 640, kHeight = 360;

struct Rgb {
    int r, g, b;
};

// A decoded screenshot, read in the engine's screen pixels (y up).
class Screenshot {
public:
    explicit Screenshot(const std::string& file);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool Loaded() const { return m_pixels != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rgb At(int x, int yUp) const;

private:
    unsigned char* m_pixels = nullptr;
    int m_width = 0, m_height = 0, m_channels = 0;
};

bool Near(Rgb a, Rgb b, int tolerance = 3);
std::string Show(Rgb c);
bool OnPath(const char* program);

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command, its standard error joined to its output.
RunResult Capture(const std::string& command);

// Skipped where xvfb-run is not installed or the executable was built
// without its window. Each test gets a screenshot path of its own (m_png).
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the executable on its own virtual display with the test scenes,
    // trying again when the virtual X server itself failed to start (two
    // servers racing for a display number), which says nothing of the game.
    RunResult Run(const std::string& args, const std::string& assets = SHOOTER_TEST_DATA_DIR "/window");
    RunResult RunOnce(const std::string& args, const std::string& assets, int attempt);

    std::filesystem::path m_shooter;
    std::string m_png;
};

}  // namespace window_support
