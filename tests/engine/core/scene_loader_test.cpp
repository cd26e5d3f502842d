#include "engine/core/scene_loader.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace {

class SceneLoaderTest : public testing_support::RuntimeTest {
protected:
    SceneLoaderTest() {
        for (const char* name : {"Menu", "Range"})
            runtime.Scenes().AddScene({name, [name](engine::Runtime& rt) {
                                           rt.CreateObject(std::string("in ") + name);
                                           return true;
                                       }});
    }
    engine::SceneLoader& loader = Create("Loader").AddComponent<engine::SceneLoader>();
};

// The named scene replaces the running one at the end of the frame; a name
// the build list does not hold is logged with the list, and nothing changes.
TEST_F(SceneLoaderTest, LoadsTheNamedSceneAndRefusesAnUnknownOne) {
    loader.sceneName = "Ranges";
    loader.Load();
    Step();
    EXPECT_NE(runtime.FindObject("Loader"), nullptr);
    EXPECT_EQ(log.CountContaining("Cannot load scene 'Ranges': the build list has 2 scenes: 0 Menu, 1 Range"),
              1);

    loader.sceneName = "Range";
    loader.Load();
    Step();
    EXPECT_EQ(runtime.Scenes().CurrentName(), "Range");
    EXPECT_NE(runtime.FindObject("in Range"), nullptr);
    EXPECT_EQ(runtime.FindObject("Loader"), nullptr);
}

}  // namespace
