// The game as the headless runner plays it, for the benchmarks that watch
// the autopilot's play: a session started in the menu, the autopilot, a
// reporter that prints nothing, and a count of the log's error lines.
#pragma once

#include <cstdio>
#include <string>

#include "app/play/autopilot.h"
#include "app/play/reporter.h"
#include "app/play/session.h"
#include "engine/input/input.h"

namespace bench {

struct PilotedPlay {
    app::GameSession session{app::SessionOptions{}};
    app::Autopilot pilot;
    app::Reporter reporter{nullptr, nullptr};
    int errorLines = 0;

    // Loads the project and the menu; false, with the reason printed, when it cannot.
    bool Start() {
        std::string error;
        if (!session.Start(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        Runtime().GetLog().AddSink([this](engine::LogLevel level, std::string_view) {
            errorLines += level == engine::LogLevel::Error;
        });
        return true;
    }
    engine::Runtime& Runtime() { return session.Runtime(); }
    engine::Input& Input() { return Runtime().GetService<engine::Input>(); }
};

}  // namespace bench
