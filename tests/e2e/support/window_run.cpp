#include "support/window_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace window_run {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

Screenshot::Screenshot(const std::string& file) {
    m_pixels = stbi_load(file.c_str(), &m_width, &m_height, &m_channels, 3);
}

Screenshot::~Screenshot() {
    stbi_image_free(m_pixels);
}

Rgb Screenshot::At(int x, int yUp) const {
    const unsigned char* p = m_pixels + (static_cast<ptrdiff_t>(m_height - 1 - yUp) * m_width + x) * 3;
    return {p[0], p[1], p[2]};
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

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

void WindowTest::SetUp() {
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

void WindowTest::TearDown() {
    if (!m_png.empty()) fs::remove(m_png);
}

RunResult WindowTest::Run(const std::string& args, const std::string& assets, int width, int height) {
    RunResult r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = RunOnce(args, assets, width, height, attempt);
        if (r.output.find("Xvfb failed to start") == std::string::npos &&
            r.output.find("Cannot open display") == std::string::npos &&
            r.output.find("none can be opened") == std::string::npos &&
            r.output.find("No display can be opened") == std::string::npos)
            break;
    }
    return r;
}

RunResult WindowTest::RunOnce(const std::string& args, const std::string& assets, int width, int height,
                              int attempt) {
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
                                assets + "' --size " + std::to_string(width) + "x" + std::to_string(height);
    return Capture(command);
}

}  // namespace window_run
