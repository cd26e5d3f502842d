// Scenes read from data: the new scene is read in full before the old one
// goes, so a scene that cannot be read leaves the running one as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/fixture.h"

namespace {

using engine::ObjectTree;
using engine::Result;

struct Ticker : engine::Component {
    int frames = 0;
    bool sawPartner = false;
    void Created() override { sawPartner = GetRuntime().FindObject("partner") != nullptr; }
    void Frame() override { ++frames; }
};

struct UnloadCounter : engine::Service {
    int unloads = 0;
    void SceneUnloading() override { ++unloads; }
};

// A scene of two roots, "<name> root" with a ticker and "partner".
std::function<Result<std::vector<ObjectTree>>(const engine::AssetStore&)> Readable(const std::string& name) {
    return [name](const engine::AssetStore&) -> Result<std::vector<ObjectTree>> {
        std::vector<ObjectTree> trees(2);
        trees[0].Add(name + " root").AddComponent<Ticker>();
        trees[1].Add("partner");
        return trees;
    };
}

Result<std::vector<ObjectTree>> Unreadable(const engine::AssetStore&) {
    return engine::Fail("scenes/level.json: object 'Gun': unknown component class 'Gnu'");
}

class SceneLoadFailureTest : public testing_support::RuntimeTest {
protected:
    SceneLoadFailureTest() : unloading(runtime.AddService<UnloadCounter>()) {
        runtime.Scenes().SetBuildList({{"Menu", nullptr, Readable("menu")},
                                       {"Scene", nullptr, Unreadable},
                                       {"Other", nullptr, Readable("other")}});
        failures = runtime.Scenes().AddLoadFailureListener(
            [this](int index, const std::string& why) { told.emplace_back(index, why); });
        EXPECT_TRUE(runtime.LoadSceneNow(0));
        menu = runtime.FindObject("menu root");
        EXPECT_NE(menu, nullptr);
    }
    int MenuFrames() const { return menu->GetComponent<Ticker>()->frames; }

    UnloadCounter& unloading;
    engine::ScopedConnection failures;
    std::vector<std::pair<int, std::string>> told;
    engine::SceneObject* menu = nullptr;
};

TEST_F(SceneLoadFailureTest, ASceneIsReadInFullAndAdoptedBeforeAnyOfItRuns) {
    EXPECT_TRUE(menu->GetComponent<Ticker>()->sawPartner);
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 0);
    EXPECT_EQ(runtime.Scenes().LoadCount(), 1);
    ASSERT_TRUE(runtime.LoadSceneNow(2));
    EXPECT_EQ(runtime.FindObject("menu root"), nullptr);
    EXPECT_NE(runtime.FindObject("other root"), nullptr);
    EXPECT_EQ(unloading.unloads, 2);
    EXPECT_TRUE(told.empty());
}

TEST_F(SceneLoadFailureTest, AnUnreadableSceneLeavesTheRunningOneAsItWasAndSaysWhy) {
    const std::string why = "scenes/level.json: object 'Gun': unknown component class 'Gnu'";
    // Requested during a frame, as the menu's Play button does, and at once.
    runtime.LoadScene(1);
    Step();
    const Result<> now = runtime.LoadSceneNow(1);
    ASSERT_FALSE(now.Ok());
    EXPECT_EQ(now.Error(), why);

    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 0);
    EXPECT_EQ(runtime.Scenes().CurrentName(), "Menu");
    EXPECT_EQ(runtime.Scenes().LoadCount(), 1);
    EXPECT_EQ(unloading.unloads, 1);  // only the first load's
    EXPECT_EQ(runtime.FindObject("menu root"), menu);
    EXPECT_NE(runtime.FindObject("partner"), nullptr);
    const int frames = MenuFrames();
    Step();
    EXPECT_EQ(MenuFrames(), frames + 1);  // the menu still runs

    EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{{1, why}, {1, why}}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"Scene 1 (Scene) not loaded: " + why,
                                        "Scene 1 (Scene) not loaded: " + why}));
}

TEST_F(SceneLoadFailureTest, AnIndexOutsideTheBuildListNamesTheScenesThereAre) {
    const Result<> loaded = runtime.LoadSceneNow(7);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Error(), "there is no scene 7: the build list has 3 scenes: 0 Menu, 1 Scene, 2 Other");
    EXPECT_EQ(runtime.FindObject("menu root"), menu);
    log.Clear();
    runtime.LoadScene("Nowhere");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{
                  "Cannot load scene 'Nowhere': the build list has 3 scenes: 0 Menu, 1 Scene, 2 Other"});
}

TEST_F(SceneLoadFailureTest, SceneTimeCountsFromTheLastLoadThatSucceeded) {
    const double frame = 1.0 / 60;
    Step(30);
    EXPECT_NEAR(runtime.GetTime().SinceSceneLoad(), 30 * frame, 1e-6);  // loaded before the first frame
    runtime.LoadScene(2);
    Step();  // replaced at the end of this frame: its time is the load's
    EXPECT_NEAR(runtime.GetTime().SinceSceneLoad(), 0, 1e-9);
    Step(6);
    EXPECT_NEAR(runtime.GetTime().SinceSceneLoad(), 6 * frame, 1e-6);
    // A load that fails keeps the running scene and its clock.
    runtime.LoadScene(1);
    Step();
    EXPECT_NEAR(runtime.GetTime().SinceSceneLoad(), 7 * frame, 1e-6);
    // Scaled like game time.
    runtime.GetTime().timeScale = 0;
    Step(10);
    EXPECT_NEAR(runtime.GetTime().SinceSceneLoad(), 7 * frame, 1e-6);
}

}  // namespace
