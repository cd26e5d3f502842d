// Window test fixture: runs the tests' build of the executable in its window
// on a virtual X server of its own (xvfb-run, software GL) and reads back its
// screenshots. Tests are skipped where xvfb-run is not installed or the
// executable was built without its window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

struct Rgb {
    int r, g, b;
};

bool Near(Rgb a, Rgb b, int tolerance = 3);
std::string Show(Rgb c);
// Whether an executable of that name is on the PATH.
bool OnPath(const char* program);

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

    // Runs the executable in a window of `width` x `height` pixels on its
    // own virtual display, with the test scenes unless told otherwise; tries
    // again when the virtual X server itself failed to start (two servers
    // racing for a display number), which says nothing of the game.
    RunResult Run(const std::string& args, const std::string& assets = SHOOTER_TEST_DATA_DIR "/window");

    int width = 640, height = 360;
    std::filesystem::path m_shooter;
    std::string m_png;  // a screenshot file of this test's own

private:
    RunResult RunOnce(const std::string& args, const std::string& assets, int attempt);
};

}  // namespace testing_support
