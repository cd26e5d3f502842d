// GameSession: one run of the game: a runtime with the standard services,
// the project's data loaded from its assets folder and the first scene
// loaded. The headless runner and the window both drive one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/runtime.h"

namespace app {

struct SessionOptions {
    std::string assets = SHOOTER_ASSETS_DIR;
    int startScene = 0;
    uint32_t seed = 1;
    std::string logFile;   // also write every log line here
    bool echoLog = false;  // print log lines to standard error
};

class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    // Loads the project and the first scene; false with `error` set when it cannot.
    bool Start(std::string& error);
    engine::Runtime& Runtime() { return *m_runtime; }

private:
    SessionOptions m_options;
    struct LogFile;
    std::unique_ptr<LogFile> m_logFile;  // outlives the runtime, which logs as it tears down
    std::unique_ptr<engine::Runtime> m_runtime;
};

}  // namespace app
