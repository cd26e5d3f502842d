// Running the executable in its window under a virtual X server, and reading
// back its screenshots: the fixture of the window tests. Skipped where
// xvfb-run is not installed or the executable was built without its window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace window_run {

// The window's size unless a test asks for another.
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

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Rgb c);

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command, its standard error joined to its output.
RunResult Capture(const std::string& command);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the executable on its own virtual display with the test scenes (or
    // the given assets) at the given window size, trying again when the
    // virtual X server itself failed to start (two servers racing for a
    // display number), which says nothing of the game.
    RunResult Run(const std::string& args, const std::string& assets = SHOOTER_TEST_DATA_DIR "/window",
                  int width = kWidth, int height = kHeight);

    std::filesystem::path m_shooter;
    std::string m_png;

private:
    RunResult RunOnce(const std::string& args, const std::string& assets, int width, int height, int attempt);
};

}  // namespace window_run
