// The runner on a project whose level cannot be built: the menu's Play button
// leaves the menu running and the run ends saying why (as the asset check
// says it), and a start in a scene that cannot be loaded ends before playing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/play/headless.h"
#include "app/play/reporter.h"
#include "engine/assets/asset_database.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    int status = -1;
    std::string out, err;
};

class BrokenSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("broken_scene_test_" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::copy(SHOOTER_ASSETS_DIR, m_folder, fs::copy_options::recursive);
        const fs::path level = m_folder / "scenes" / "level.json";
        std::stringstream text;
        text << std::ifstream(level).rdbuf();
        std::string scene = text.str();
        const std::string good = "\"class\": \"MyScriptMovement\"";
        const size_t at = scene.find(good);
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, good.size(), "\"class\": \"MyScriptMovment\"");
        std::ofstream(level) << scene;
        const auto errors = engine::AssetDatabase(m_folder.string()).Check();
        ASSERT_EQ(errors.size(), 1u);
        m_checkerSays = errors.front();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    Played Play(int startScene) {
        app::HeadlessOptions options;
        options.session.assets = m_folder.string();
        options.session.startScene = startScene;
        options.quiet = false;  // the exit state is part of what is checked
        Played run;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        run.status = app::RunHeadless(options);
        run.out = testing::internal::GetCapturedStdout();
        run.err = testing::internal::GetCapturedStderr();
        return run;
    }

    fs::path m_folder;
    std::string m_checkerSays;
};

TEST_F(BrokenSceneTest, PlayOnABrokenLevelKeepsTheMenuAndEndsTheRunSayingWhy) {
    const Played run = Play(0);
    EXPECT_EQ(run.status, app::kExitSceneLoadFailed) << run.out << run.err;
    EXPECT_NE(run.err.find("scene 1 (Level) could not be loaded: " + m_checkerSays), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the scene that runs stays: 0 (Menu)"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("scene at exit: 0 (Menu)"), std::string::npos) << run.out;
    // It ends when the load fails, a few frames in, not at the time limit.
    EXPECT_NE(run.out.find("not finished after 0."), std::string::npos) << run.out;
}

TEST_F(BrokenSceneTest, AStartInABrokenOrMissingSceneEndsBeforePlaying) {
    const struct {
        int scene;
        std::string says;
    } cases[] = {
        {1, "cannot start the game: scene 1 (Level) could not be loaded: " + m_checkerSays},
        {7,
         "cannot start the game: there is no scene 7: the build list has 3 scenes: 0 Menu, 1 Level, 2 Scene"},
        {-1,
         "cannot start the game: there is no scene -1: the build list has 3 scenes: 0 Menu, 1 Level, 2 "
         "Scene"},
    };
    for (const auto& c : cases) {
        const Played run = Play(c.scene);
        EXPECT_EQ(run.status, 2) << c.scene;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.scene << ": " << run.err;
        EXPECT_EQ(run.out.find("summary"), std::string::npos) << c.scene << ": " << run.out;
    }
}

}  // namespace
