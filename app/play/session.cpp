#include "app/play/session.h"

#include <fstream>

#include "app/play/saved_layout_keeper.h"
#include "engine/assets/asset_database.h"
#include "engine/core/process_state.h"
#include "engine/services/standard_services.h"

namespace app {

struct GameSession::LogFile {
    std::ofstream out;
};

GameSession::GameSession(SessionOptions options) : m_options(std::move(options)) {
    // Each run starts from a fresh process-wide state (class-wide tables, shared instances).
    engine::ProcessState::ResetAll();
    m_runtime = std::make_unique<engine::Runtime>();
    m_runtime->SetConsoleEcho(m_options.echoLog);
    m_runtime->GetRandom().Seed(m_options.seed);
}

GameSession::~GameSession() = default;

bool GameSession::Start(std::string& error) {
    engine::Runtime& rt = *m_runtime;
    if (!m_options.logFile.empty()) {
        m_logFile = std::make_unique<LogFile>();
        m_logFile->out.open(m_options.logFile);
        if (!m_logFile->out) {
            error = "cannot write the log file " + m_options.logFile;
            return false;
        }
        rt.GetLog().AddSink([f = m_logFile.get()](engine::LogLevel level, std::string_view text) {
            f->out << '[' << engine::LevelName(level) << "] " << text << '\n';
        });
    }
    engine::AddStandardServices(rt, m_options.assets);
    rt.AddService<SavedLayoutKeeper>(rt);
    const auto errors = engine::AssetDatabase(m_options.assets).Load(rt);
    if (!errors.empty()) {
        error = errors.front();
        for (size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
        return false;
    }
    if (!rt.LoadSceneNow(m_options.startScene)) {
        error = "scene " + std::to_string(m_options.startScene) + " could not be loaded";
        return false;
    }
    return true;
}

}  // namespace app
