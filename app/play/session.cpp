/*
 * Brings a game up in a fixed order and stops at the first step that fails. The constructor resets
 * the process-wide state before it creates the runtime; Start then attaches the log file, adds the
 * services, loads the assets, settles the start scene and loads it. A failed Start leaves the
 * session partly set up, with the reason in its error text.
 */
#include "app/play/session.h"

#include <cstdio>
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

// Defined here because destroying m_logFile needs the complete LogFile type, which the header only
// declares.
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
        // Attached before the services and assets so that what they log while loading reaches the
        // file. The sink holds a plain pointer, so m_logFile must stay in place while the runtime
        // can log.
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
    if (const std::string& name = m_options.startSceneName; !name.empty()) {
        // The index found is written back into the options, where StartScene reads it.
        m_options.startScene = rt.Scenes().IndexOf(name);
        if (m_options.startScene < 0) {
            error = "there is no scene named '" + name + "': " + rt.Scenes().BuildListText();
            return false;
        }
    }
    const int start = m_options.startScene;
    if (start < 0 || static_cast<size_t>(start) >= rt.Scenes().SceneCount()) {
        error = "there is no scene " + std::to_string(start) + ": " + rt.Scenes().BuildListText();
        return false;
    }
    if (const engine::Result<> loaded = rt.LoadSceneNow(start); !loaded) {
        error = "scene " + std::to_string(start) + " (" +
                rt.Scenes().SceneAt(static_cast<size_t>(start)).name +
                ") could not be loaded: " + loaded.Error();
        return false;
    }
    // Connected only after the first scene has loaded: a failure of that one is returned through
    // the error text and not counted.
    m_loadFailures = rt.Scenes().AddLoadFailureListener([this](int index, const std::string& why) {
        ++m_failedSceneLoads;
        const engine::SceneManager& scenes = m_runtime->Scenes();
        std::fprintf(stderr, "scene %d (%s) could not be loaded: %s\nthe scene that runs stays: %d (%s)\n",
                     index, scenes.SceneAt(static_cast<size_t>(index)).name.c_str(), why.c_str(),
                     scenes.CurrentIndex(), scenes.CurrentName().c_str());
    });
    return true;
}

}  // namespace app
