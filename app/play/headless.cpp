/*
 * Plays one game from start to exit status. It starts a session, chooses one source of input,
 * either a checked script or the pilot, and then loops: feed input, step the runtime, let the
 * watcher judge the new state. Input goes in before the step so that the frame about to run sees
 * it. Whatever can stop a run from starting is checked before the first step and returns 2.
 */
#include "app/play/headless.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/play/input_script.h"
#include "app/play/play_choice.h"
#include "app/play/reporter.h"
#include "engine/core/state_hash.h"
#include "engine/input/input.h"

namespace app {
namespace {

void PrintStateHash(const engine::Runtime& rt, const char* when) {
    std::printf("state hash %s frame %llu: %s\n", when,
                static_cast<unsigned long long>(rt.GetTime().frameCount),
                engine::FormatStateHash(engine::HashSceneState(rt)).c_str());
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    GameSession session(options.session);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
        return 2;
    }
    engine::Runtime& rt = session.Runtime();
    engine::Input& input = rt.GetService<engine::Input>();

    std::unique_ptr<ScriptPlayer> script;
    std::unique_ptr<Pilot> pilot;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        std::stringstream text;
        text << in.rdbuf();
        // Inserting the stream buffer leaves the state of `in` alone, so this test catches a file
        // that did not open. An empty file passes and replays as a run without input.
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", options.script.c_str());
            return 2;
        }
        engine::Result<InputScript> parsed = ParseInputScript(text.str());
        if (!parsed) {
            std::fprintf(stderr, "%s\n", parsed.Error().c_str());
            return 2;
        }
        const std::string mismatch =
            ScriptRunMismatch(parsed.Value().run, options.fps, options.session.seed, session.StartScene());
        if (!mismatch.empty()) {
            std::fprintf(stderr, "cannot replay %s: %s\n", options.script.c_str(), mismatch.c_str());
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(std::move(parsed).Value().events);
        if (!options.quiet) std::printf("replaying %s\n", options.script.c_str());
    } else {
        pilot = MakePilot(rt);
        if (!options.quiet) std::printf("headless: the autopilot plays\n");
    }
    std::ofstream record;
    if (!options.record.empty()) {
        record.open(options.record);
        if (!record) {
            std::fprintf(stderr, "cannot write %s\n", options.record.c_str());
            return 2;
        }
        record << "# recorded by the autopilot\n"
               << FormatScriptRun({options.fps, options.session.seed, session.StartScene()});
    }

    const std::unique_ptr<PlayWatcher> watcher = MakeWatcher(rt, options.quiet ? nullptr : stdout);
    PlayWatcher& reporter = *watcher;
    // The lower bound of 1 keeps the division finite for a zero or negative rate: 60 gives about
    // 0.0167 seconds, while 0.25 gives a full second.
    const float dt = 1.0f / std::max(1.0f, options.fps);
    const auto wallStart = std::chrono::steady_clock::now();
    while (!rt.QuitRequested() && rt.GetTime().gameTime < options.timeLimit &&
           (options.frames <= 0 || static_cast<long>(rt.GetTime().frameCount) < options.frames)) {
        const double now = rt.GetTime().unscaledTime;
        if (script) {
            script->Feed(input, now, static_cast<int64_t>(rt.GetTime().frameCount) + 1);
            // A quit takes effect before the step, so events fed alongside it reach the input
            // service but no further frame.
            if (script->QuitRequested()) break;
        } else {
            for (const ScriptEvent& e : pilot->Feed(rt, input))
                if (record) record << FormatScriptEvent(e) << '\n';
        }
        rt.Step(dt);
        // Leaves before the watcher looks at a scene that did not load; the same count decides the
        // exit status below.
        if (session.FailedSceneLoads() > 0) break;
        reporter.Watch(rt);
        if (options.hashEvery > 0 && rt.GetTime().frameCount % static_cast<uint64_t>(options.hashEvery) == 0)
            PrintStateHash(rt, "at");
        // A won or lost game runs on a little so the advert and the panel settle, then ends.
        if (reporter.Over(rt)) break;
        if (options.realClock) {
            // The due time is counted from the start of the play, so oversleeping does not add up.
            // After a slow frame it already lies in the past and the wait returns at once, which
            // lets the loop catch up.
            const auto due = wallStart + std::chrono::duration<double>(rt.GetTime().unscaledTime);
            std::this_thread::sleep_until(due);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    reporter.PrintSummary(wall);
    if (options.hashAtEnd) PrintStateHash(rt, "at the end,");
    if (!options.quiet) PrintExitState(rt, stdout);
    if (session.FailedSceneLoads() > 0) return kExitSceneLoadFailed;
    return reporter.ExitStatus();
}

}  // namespace app
