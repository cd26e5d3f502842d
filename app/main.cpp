// The game executable: loads the project's scene data and plays it, in a
// window where a display can be opened, otherwise headless with the
// autopilot (or an input script). It also checks the scene data.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "app/play/headless.h"
#include "app/play/play_choice.h"
#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/assets/asset_database.h"
#include "engine/input/input.h"
#ifdef SHOOTER_WITH_WINDOW
#include "app/window/window.h"
#endif

namespace {

// A number above 0 (CLI11's own check names the largest double in its message).
CLI::Validator Positive() {
    // CLI11 takes an empty string as acceptance and other text as the error to show. The value is
    // compared only after it has parsed, so 0.5 passes, while 0, -1 and abc are each refused with
    // the message.
    return {[](std::string& text) {
                double value = 0;
                return CLI::detail::lexical_cast(text, value) && value > 0
                           ? std::string()
                           : "wants a number above 0, not " + text;
            },
            "POSITIVE"};
}

// A scene given by number: all digits, within an int.
bool ParseSceneIndex(const std::string& text, int& index) {
    // Nine digits at most keep std::stoi from throwing: 999999999 fits a 32-bit int, while ten
    // digits such as 3000000000 would not. A refused text, -1 included, leaves index untouched,
    // and the caller then takes it as a scene name.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    index = std::stoi(text);
    return true;
}

// Works in stages, each of which returns an exit status or falls through to the next: parsing, the
// two query flags, the scripted window options, the window, and last the headless run. The order
// matters, since the query flags must answer before a session is started.
int Run(int argc, char** argv) {
    CLI::App cli("The zombie shooter: plays the game, headless or in a window.");
    // Has to come before the options are added, because each option copies these defaults when it
    // is created. It makes the help show the initial value of each bound variable.
    cli.option_defaults()->always_capture_default();
    app::HeadlessOptions play;
    bool headless = false, checkAssets = false, hasWindow = false;
    cli.add_flag("--headless", headless, "run without a window: the autopilot (or --script) plays");
    cli.add_flag("--check-assets", checkAssets,
                 "load every scene, template and asset and report every error");
    cli.add_flag("--has-window", hasWindow, "exit 0 when a window can be opened here, 1 otherwise");
    cli.add_option("--assets", play.session.assets, "the assets folder")->check(CLI::ExistingDirectory);
    // Kept as text because it may be an index or a name; which one is settled after parsing.
    std::string scene = "0";
    cli.add_option("--scene", scene, "the scene to start in, by index (0 is the menu) or by name")
        ->type_name("INDEX|NAME");
    cli.add_option("--seed", play.session.seed, "seed of the random source");
    cli.add_option("--log", play.session.logFile, "also write the engine log to this file");
    cli.add_flag("--echo-log", play.session.echoLog, "print the engine log to standard error");
    cli.add_option("--fps", play.fps, "headless: frames per second of the fixed frame time")
        ->check(CLI::Range(1, 1000));
    cli.add_flag("--realtime", play.realClock, "headless: pace frames by the real clock");
    cli.add_option("--time-limit", play.timeLimit, "headless: stop after this many seconds of game time")
        ->check(Positive());
    cli.add_option("--frames", play.frames, "stop after this many frames (0: no limit)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", play.script, "headless: replay this input script instead of the autopilot");
    cli.add_option("--record", play.record,
                   "headless: write the autopilot's input as a script, with the frame rate, seed and scene");
    cli.add_flag("--quiet", play.quiet, "print only the summary: no event lines, no notes");
    cli.add_option("--hash-every", play.hashEvery, "headless: print the scene's state hash every N frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--hash", play.hashAtEnd, "headless: print the scene's state hash at the end");
#ifdef SHOOTER_WITH_WINDOW
    app::WindowOptions window;
    // Raw texts, gathered here because these options may be repeated; they are turned into
    // scripted events only after parsing.
    std::vector<std::string> clicks, drags, resizes, keys, motions;
    std::string size;
    cli.add_option("--screenshot", window.screenshotPath, "window: write the last frame as a PNG");
    cli.add_option("--click", clicks, "window: a scripted click X,Y@FRAME (pixels from the bottom-left)");
    cli.add_option("--drag", drags,
                   "window: a scripted drag X1,Y1>X2,Y2@FRAME+STEPS (pressed at FRAME, one step a frame)");
    cli.add_option("--resize", resizes, "window: a scripted resize WxH@FRAME");
    cli.add_option("--key", keys,
                   "window: a scripted key NAME@FRAME, or NAME@FROM-TO held from frame FROM to TO");
    cli.add_option("--mouse-motion", motions,
                   "window: a scripted motion of the held mouse DX,DY@FRAME+STEPS (pixels, y up)");
    cli.add_option("--size", size, "window: its size WxH");
    cli.add_flag("--report-frame-times", window.reportFrameTimes, "window: print frame times at exit");
    // A callback rather than a bound bool, since giving the flag has to clear a field instead of
    // setting it.
    cli.add_flag(
        "--unpaced", [&](int64_t) { window.paced = false; }, "window: neither vsync nor a frame cap");
    bool windowPilot = false;
    cli.add_flag("--autopilot", windowPilot, "window: the autopilot plays on screen");
#endif
    // The macro returns from Run itself on a parse error or a help request. Until it has run, the
    // bound variables hold only their defaults.
    CLI11_PARSE(cli, argc, argv);
    // With --scene 3 the index is set and the name stays as it was; with a text that is not a
    // short number, only the name is set.
    if (!ParseSceneIndex(scene, play.session.startScene)) play.session.startSceneName = scene;

    // The answer is the exit status alone, and a build without window support answers 1.
    if (hasWindow) {
#ifdef SHOOTER_WITH_WINDOW
        return app::WindowAvailable() ? 0 : 1;
#else
        return 1;
#endif
    }
    if (checkAssets) {
        // The errors go to standard error and the count to standard output, so a script can keep
        // them apart or go by the status alone.
        const auto errors = engine::AssetDatabase(play.session.assets).Check();
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("asset check: %zu error(s)\n", errors.size());
        return errors.empty() ? 0 : 1;
    }

#ifdef SHOOTER_WITH_WINDOW
    // The scripted options are checked before the choice between window and headless, so a
    // malformed one ends the run with 2 even when --headless is given.
    for (const auto& c : clicks) {
        app::ScriptedClick click;
        if (!app::ParseClick(c, click)) {
            std::fprintf(stderr, "--click wants X,Y@FRAME, not '%s'\n", c.c_str());
            return 2;
        }
        window.clicks.push_back(click);
    }
    for (const auto& d : drags) {
        app::ScriptedDrag drag;
        if (!app::ParseDrag(d, drag)) {
            std::fprintf(stderr, "--drag wants X1,Y1>X2,Y2@FRAME+STEPS, not '%s'\n", d.c_str());
            return 2;
        }
        window.drags.push_back(drag);
    }
    for (const auto& r : resizes) {
        app::ScriptedResize resize;
        if (!app::ParseResize(r, resize)) {
            std::fprintf(stderr, "--resize wants WIDTHxHEIGHT@FRAME, not '%s'\n", r.c_str());
            return 2;
        }
        window.resizes.push_back(resize);
    }
    for (const auto& k : keys) {
        app::ScriptedKey key;
        if (!app::ParseKey(k, key)) {
            std::fprintf(stderr,
                         "--key wants NAME@FRAME or NAME@FROM-TO with a key name SDL knows, not '%s'\n",
                         k.c_str());
            return 2;
        }
        window.keys.push_back(key);
    }
    for (const auto& m : motions) {
        app::ScriptedMotion motion;
        if (!app::ParseMotion(m, motion)) {
            std::fprintf(stderr, "--mouse-motion wants DX,DY@FRAME+STEPS, not '%s'\n", m.c_str());
            return 2;
        }
        window.motions.push_back(motion);
    }
    // An empty size keeps the window's own defaults. 1280x720 fills both numbers; 1280 alone
    // converts only one and is refused, as is 0x720 for its zero width.
    if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height) != 2 ||
                          window.width < 1 || window.height < 1)) {
        std::fprintf(stderr, "--size wants WIDTHxHEIGHT, not '%s'\n", size.c_str());
        return 2;
    }
    // Requests that mean nothing without a window. Options such as --size or --unpaced are left
    // out, so they do not stop a fall back to headless play.
    const bool windowOnly = !window.screenshotPath.empty() || !window.clicks.empty() ||
                            !window.drags.empty() || !window.resizes.empty() || !window.keys.empty() ||
                            !window.motions.empty();
    std::string noWindow;
    // With --headless the display is not probed at all, and noWindow stays empty.
    if (!headless && app::WindowAvailable(&noWindow)) {
        // Declared before the pilot and the watcher, which are made from its runtime, so it is
        // destroyed after them.
        app::GameSession session(play.session);
        std::string error;
        if (!session.Start(error)) {
            std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
            return 2;
        }
        window.assetsFolder = play.session.assets;
        const std::unique_ptr<app::Pilot> pilot = app::MakePilot(session.Runtime());
        const std::unique_ptr<app::PlayWatcher> watcher =
            app::MakeWatcher(session.Runtime(), play.quiet ? nullptr : stdout);
        app::PlayWatcher& reporter = *watcher;
        // The autopilot's play ends as it does headless; a person's when they quit.
        window.afterFrame = [&](engine::Runtime& rt) {
            // Watched first, so that the question whether play is over takes in the frame just
            // finished.
            reporter.Watch(rt);
            return !(windowPilot && reporter.Over(rt));
        };
        if (windowPilot) {
            // The pilot's touches go into the input service before the frame that is to read them.
            window.beforeFrame = [&pilot](engine::Runtime& rt) {
                pilot->Feed(rt, rt.GetService<engine::Input>());
            };
            // The autopilot plays at the fixed rate of --fps here too: 60 gives steps of about
            // 0.0167 seconds.
            window.fixedFrameTime = 1.0 / play.fps;
            // Keeps the fingers that keyboard and mouse would press from mixing with the
            // autopilot's.
            window.desktopControls = false;
        }
        window.frames = static_cast<int>(play.frames);
        const auto start = std::chrono::steady_clock::now();
        // An empty result means no window play took place: control leaves this block, which
        // destroys the session, and goes on to the checks below.
        const std::optional<int> result = app::RunWindow(session.Runtime(), window);
        if (result) {
            reporter.PrintSummary(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!play.quiet) app::PrintExitState(session.Runtime(), stdout);
            // A failed scene load outranks the other statuses, so a run that otherwise ended well
            // still reports it.
            if (session.FailedSceneLoads() > 0) return app::kExitSceneLoadFailed;
            // A nonzero window status is passed on as it is. With 0, a person's play returns 0,
            // while the autopilot's returns the reporter's verdict.
            return *result != 0 || !windowPilot ? *result : reporter.ExitStatus();
        }
    }
    // Falling back to headless would silently drop what was asked for, so the run ends with an
    // error instead.
    if (windowOnly) {
        std::fprintf(stderr,
                     "--screenshot, --click, --drag, --resize, --key and --mouse-motion need a window, and "
                     "none can be opened (%s)\n",
                     noWindow.empty() ? "headless was asked for" : noWindow.c_str());
        return 2;
    }
    if (!headless && !play.quiet) std::puts("No display can be opened: running headless.");
#endif
    // Gets the same options, session settings included, so the scene, seed and assets folder
    // chosen above hold here too. A build without window support comes here straight after the
    // query flags.
    return app::RunHeadless(play);
}

}  // namespace

int main(int argc, char** argv) {
    // What escapes (a file system or allocation failure) is reported, not a crash.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shooter: %s\n", e.what());
        // The same status that Run gives for a malformed scripted option.
        return 2;
    }
}
