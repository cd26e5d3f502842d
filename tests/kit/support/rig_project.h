// The player rig's data resources for tests: a small project on disk with
// the shipped input database ("InputSettings", copied from the game's
// assets, so the tests play the shipped bindings) and a "GameSettings" at
// the initial values whose mixer "Mixer" exposes the four volumes, loaded
// into the runtime with a resources service reading it. A test may add or
// replace files before it is loaded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "support/project_dir.h"

namespace kit_testing {

// Files by path in the project, and their text.
using ProjectFiles = std::vector<std::pair<std::string, std::string>>;

class RigProject {
public:
    explicit RigProject(engine::Runtime& runtime, const ProjectFiles& extra = {}) {
        m_dir.Write("project.json", R"({"scenes": []})");
        m_dir.Write("assets/audio.json", R"({"assets": [{"class": "AudioMixer", "name": "Mixer", "fields": {
            "parameters": [{"name": "MasterVolume"}, {"name": "MusicVolume"}, {"name": "SFXVolume"},
                           {"name": "VoiceVolume"}]}}]})");
        m_dir.Write("resources/GameSettings.json", R"({"masterMixer": "Mixer"})");
        m_dir.Write("resources/InputSettings.json", ShippedInputSettings());
        for (const auto& [path, text] : extra) m_dir.Write(path, text);
        const std::vector<std::string> errors = engine::AssetDatabase(m_dir.Path()).Load(runtime);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        runtime.AddService<engine::Resources>(m_dir.Path(), &runtime.GetLog(), &runtime.Assets());
    }

    static std::string ShippedInputSettings() {
        std::ifstream file(std::string(SHOOTER_ASSETS_DIR) + "/resources/InputSettings.json");
        EXPECT_TRUE(file) << "the shipped input database";
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    testing_support::ProjectDir m_dir{"rig"};
};

}  // namespace kit_testing
