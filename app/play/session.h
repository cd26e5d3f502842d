// GameSession: one run of the game: a runtime with the standard services,
// the project's data loaded from its assets folder and the first scene
// loaded. The headless runner and the window both drive one. A scene that
// fails to load later in the run is told on standard error (the scene that
// runs stays) and counted, so that the runner can stop and say so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/runtime.h"

namespace app {

struct SessionOptions {
    std::string assets = SHOOTER_ASSETS_DIR;
    int startScene = 0;
    std::string startSceneName;  // when given, the build list's scene of that name instead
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
    // The index of the first scene (the named one's once Start has found it).
    int StartScene() const { return m_options.startScene; }
    // Scenes that failed to load since the start.
    int FailedSceneLoads() const { return m_failedSceneLoads; }

private:
    SessionOptions m_options;
    int m_failedSceneLoads = 0;
    engine::ScopedConnection m_loadFailures;
    struct LogFile;
    std::unique_ptr<LogFile> m_logFile;  // outlives the runtime, which logs as it tears down
    std::unique_ptr<engine::Runtime> m_runtime;
};

}  // namespace app
