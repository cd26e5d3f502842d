// The game executable: loads the scene data, then runs it in a window
// where a display can be opened, or headless. Until the game's scenes
// exist the first scene is a small built-in demo.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/demo_scene.h"
#include "engine/assets/asset_database.h"
#include "engine/core/runtime.h"
#include "engine/services/standard_services.h"
#ifdef SHOOTER_WITH_WINDOW
#include "app/window/window.h"
#endif

namespace {

const char* kUsage =
    "usage: shooter [--headless] [--frames N] [--assets DIR] [--check-assets] [--has-window]\n"
    "               [--screenshot FILE] [--click X,Y@FRAME]... [--resize WxH@FRAME]...\n               "
    "[--size WxH] [--report-frame-times] [--unpaced]\n";

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    bool framesGiven = false;
    int frames = 600;
    std::string assets = SHOOTER_ASSETS_DIR;
#ifdef SHOOTER_WITH_WINDOW
    app::WindowOptions window;
#endif
    bool windowOnly = false;  // an option given that only a window can honour
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--has-window") {
#ifdef SHOOTER_WITH_WINDOW
            return app::WindowAvailable() ? 0 : 1;
#else
            std::puts("built without a window");
            return 1;
#endif
        } else if (a == "--check-assets") {
            const auto errors = engine::AssetDatabase(assets).Check();
            for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::printf("asset check: %zu error(s)\n", errors.size());
            return errors.empty() ? 0 : 1;
        } else if (a == "--frames" && hasValue) {
            if (!ParseInt(argv[++i], frames)) {
                std::fprintf(stderr, "--frames wants a whole number, not '%s'\n", argv[i]);
                return 2;
            }
            framesGiven = true;
        } else if (a == "--assets" && hasValue) {
            assets = argv[++i];
#ifdef SHOOTER_WITH_WINDOW
        } else if (a == "--screenshot" && hasValue) {
            window.screenshotPath = argv[++i];
            windowOnly = true;
        } else if (a == "--click" && hasValue) {
            app::ScriptedClick click;
            if (!app::ParseClick(argv[++i], click)) {
                std::fprintf(
                    stderr,
                    "--click wants X,Y@FRAME (pixels from the bottom-left, frames from 1), not '%s'\n",
                    argv[i]);
                return 2;
            }
            window.clicks.push_back(click);
            windowOnly = true;
        } else if (a == "--resize" && hasValue) {
            app::ScriptedResize resize;
            if (!app::ParseResize(argv[++i], resize)) {
                std::fprintf(stderr, "--resize wants WIDTHxHEIGHT@FRAME, not '%s'\n", argv[i]);
                return 2;
            }
            window.resizes.push_back(resize);
            windowOnly = true;
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &window.width, &window.height) != 2 || window.width < 1 ||
                window.height < 1) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (a == "--report-frame-times") {
            window.reportFrameTimes = true;
        } else if (a == "--unpaced") {
            window.paced = false;
#endif
        } else {
            std::fprintf(stderr, "unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }

    engine::Runtime runtime;
    engine::AddStandardServices(runtime, assets);
    const auto errors = engine::AssetDatabase(assets).Load(runtime);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) return 1;
    if (!runtime.LoadSceneNow(0)) return 1;

    int result = 0;
#ifdef SHOOTER_WITH_WINDOW
    window.assetsFolder = assets;
    window.frames = framesGiven ? frames : 0;
    std::optional<int> windowResult;
    if (!headless) windowResult = app::RunWindow(runtime, window);
    if (windowResult) {
        result = *windowResult;
    } else {
        if (windowOnly) {
            std::fprintf(stderr, "--screenshot, --click and --resize need a window, and none is open\n");
            return 2;
        }
        if (!headless) std::puts("No display can be opened: running headless.");
        result = app::RunHeadless(runtime, frames);
    }
#else
    (void)headless;
    (void)framesGiven;
    (void)windowOnly;
    result = app::RunHeadless(runtime, frames);
#endif
    std::printf("scene at exit: %d (%s)\n", runtime.Scenes().CurrentIndex(),
                runtime.Scenes().CurrentName().c_str());
    return result;
}
