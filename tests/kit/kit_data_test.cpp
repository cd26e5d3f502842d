// The kit's small test project (tests/data/kit): templates that refer to
// each other from files read in either order, assets that refer to assets
// of later files, and the kit's resources, through the asset checker and a
// real load.
#include <string>

#include "engine/assets/template_asset.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "kit/effects/surface_detector.h"
#include "kit/settings/game_settings.h"
#include "support/kit_resources_fixture.h"

namespace {

using namespace Tarrow;

const std::string kKitProject = std::string(SHOOTER_TEST_DATA_DIR) + "/kit";

class KitDataTest : public testing_support::KitResourcesTest {
protected:
    engine::SceneObject& Root(const char* name) {
        auto* t = runtime.Assets().Find<engine::TemplateAsset>(name);
        EXPECT_TRUE(t && !t->tree.Empty()) << name;
        return t->Root();
    }
};

TEST_F(KitDataTest, TheCheckerPassesTheProject) {
    const std::vector<std::string> errors = engine::AssetDatabase(kKitProject).Check();
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(KitDataTest, TemplatesReferToEachOtherWhateverTheOrderOfTheirFiles) {
    UseProject(kKitProject);
    ASSERT_TRUE(loadErrors.empty()) << ::testing::PrintToString(loadErrors);
    engine::SceneObject& gate = Root("Gate");  // templates/a_gate.json, read first
    engine::SceneObject& sw = Root("Switch");  // templates/b_switch.json, read second
    // Forward (a file read later) and backward references alike reach the
    // very root and components of the other template.
    EXPECT_EQ(gate.GetComponent<engine::Toggle>()->group.Get(), sw.GetComponent<engine::ToggleGroup>());
    EXPECT_EQ(sw.GetComponent<engine::Toggle>()->group.Get(), gate.GetComponent<engine::ToggleGroup>());
    ASSERT_EQ(gate.GetComponent<engine::Button>()->onClick.entries.size(), 1u);
    EXPECT_EQ(gate.GetComponent<engine::Button>()->onClick.entries[0].target.Get(), &sw);
    EXPECT_EQ(sw.GetComponent<engine::Button>()->onClick.entries[0].target.Get(), &gate);
    // An asset refers to one of a later file.
    const auto* brass = runtime.Assets().Find<engine::Material>("Brass");
    ASSERT_NE(brass, nullptr);
    EXPECT_EQ(brass->mainTexture.Get(), runtime.Assets().FindAny("BrassTex"));

    ASSERT_TRUE(runtime.LoadSceneNow(0).Ok());
    InFrame([&] {
        const auto* panel = runtime.FindObject("Panel");
        ASSERT_NE(panel, nullptr);
        const auto& entries = panel->GetComponent<engine::Button>()->onClick.entries;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].target.Get(), &gate);
        EXPECT_EQ(entries[1].target.Get(), &sw);
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Hard);
        EXPECT_EQ(GameSettings::SFXOutput(), runtime.Assets().Find<engine::MixerGroup>("KitSFX"));
        EXPECT_EQ(SurfaceDetector::GetNames(), std::vector<std::string>{"Brass"});
    });
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
