/*
 * Checks how resource files are found by name and read, either as a plain JSON tree or as an
 * instance of a registered class. The first fixture writes a small resources folder and asks
 * LoadJson for good and bad names. The second writes a whole project and loads its assets into the
 * runtime before asking for a Palette, because asset names in the resource are looked up in that
 * runtime. Failures are compared in two places: the returned error and the log.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/core/scene_object.h"  // reading references and records
#include "engine/render/material.h"
#include "support/fixture.h"
#include "support/project_dir.h"

namespace {

using namespace engine;

// A resource class naming assets, with a check of its own.
class Palette : public Asset {
public:
    std::vector<Ref<Material>> materials;
    Ref<Asset> texture;
    int weight = 1;
    // A non-empty string makes the load fail with that text. The value 13 lies inside the 0 to 100
    // rule below, so this check alone can refuse it.
    std::string Loaded() override { return weight == 13 ? "field 'weight': unlucky" : ""; }
    static void Describe(RecordBuilder<Palette>& r) {
        r.Name("Palette");
        r.Field("materials", &Palette::materials);
        r.Field("texture", &Palette::texture);
        r.Field("weight", &Palette::weight, FieldRule::Between(0, 100));
    }
};
ENGINE_REGISTER_RESOURCE(Palette, "Palette");

class ResourcesTest : public testing_support::RuntimeTest {
protected:
    // Runs afresh for each test, with the test's name in the folder name, so two different tests
    // never share files. The folders come first because an ofstream does not create them.
    ResourcesTest() {
        root = std::filesystem::temp_directory_path() /
               ("media_resources_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "resources" / "sub");
        Write("resources/GameSettings.json",
              R"({"difficulty": 2, "name": "x", "hud": true, "list": [1, "a"]})");
        Write("resources/sub/Deep.json", R"([])");
        Write("resources/Broken.json", R"({"a": )");
        // Sits beside the resources folder, so "../secret" leads to a file that exists. A refusal
        // therefore comes from the name and not from a failed lookup.
        Write("secret.json", R"({"key": 1})");
    }
    ~ResourcesTest() override { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the next line runs.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadsAParsedTreeByName) {
    Resources res(root.string(), &runtime.GetLog());
    const auto r = res.LoadJson("GameSettings");
    ASSERT_TRUE(r.Ok()) << r.Error();
    const engine::Data& d = r.Value();
    EXPECT_EQ(d.NumberOr("difficulty", 0), 2);
    EXPECT_EQ(d.StringOr("name", ""), "x");
    EXPECT_TRUE(d.BoolOr("hud", false));
    EXPECT_EQ(d.NumberOr("name", -1), -1) << "a member of another kind gives the fallback";
    const engine::Data* list = d.Find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), 2u);
    EXPECT_EQ(list->Items()[1].String(), "a");
    // Covers a name with a subfolder and a file whose top level is an array, not an object.
    EXPECT_TRUE(res.LoadJson("sub/Deep").Value().IsArray());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, MissingEscapingAndBrokenNamesGiveAClearError) {
    Resources res(root.string(), &runtime.GetLog());
    struct Case {
        const char* name;
        const char* expected;
    };
    // "sub/../../secret" enters a real folder, then climbs two levels and lands on secret.json.
    // "Broken" passes the name check and fails only in the parser.
    const Case cases[] = {
        {"NoSuchThing", "resource \"NoSuchThing\" not found"},
        {"../secret", "resource \"../secret\" is refused"},
        {"sub/../../secret", "is refused"},
        {"/etc/passwd", "resource \"/etc/passwd\" is refused"},
        {"sub\\Deep", "is refused"},
        {"C:secret", "is refused"},
        {"", "is refused"},
        {"Broken", "resource \"Broken\" is not valid JSON"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Without this the exact comparison below would also see the errors of earlier cases.
        log.Clear();
        const auto r = res.LoadJson(k.name);
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find(k.expected), std::string::npos) << r.Error();
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{r.Error()});
    }
}

class TypedResourceTest : public testing_support::RuntimeTest {
protected:
    // Call this before loading a Palette, since it fills runtime.Assets(). It returns void because
    // ASSERT_TRUE leaves the function with a plain return.
    void Project(const char* palette) {
        dir.Write("project.json", R"({"scenes": []})");
        dir.Write("assets/a.json", R"({"assets": [{"class": "Material", "name": "Red"},
            {"class": "Material", "name": "Blue"}, {"class": "Texture", "name": "Bricks"}]})");
        dir.Write("resources/Palette.json", palette);
        ASSERT_TRUE(AssetDatabase(dir.Path()).Load(runtime).empty());
    }
    testing_support::ProjectDir dir{"typed_resource"};
};

TEST_F(TypedResourceTest, AResourceClassIsReadOnceWithItsAssetReferencesResolved) {
    Project(R"({"materials": ["Blue", "Red", null], "texture": "Bricks", "weight": 7})");
    Resources res(dir.Path(), &runtime.GetLog(), &runtime.Assets());
    const Result<Palette*> first = res.Load<Palette>("Palette");
    ASSERT_TRUE(first.Ok()) << first.Error();
    const Palette& p = *first.Value();
    // The null entry keeps its place as an empty reference: three entries in the file give three
    // elements, in file order.
    ASSERT_EQ(p.materials.size(), 3u);
    EXPECT_EQ(p.materials[0].Get(), runtime.Assets().Find<Material>("Blue"));
    EXPECT_EQ(p.materials[1].Get(), runtime.Assets().Find<Material>("Red"));
    EXPECT_FALSE(p.materials[2]);
    EXPECT_EQ(p.texture.Get(), runtime.Assets().FindAny("Bricks"));
    EXPECT_EQ(p.weight, 7);
    EXPECT_EQ(p.Name(), "Palette");
    EXPECT_EQ(res.Load<Palette>("Palette").Value(), first.Value()) << "one shared instance";
}

TEST_F(TypedResourceTest, ErrorsNameTheFileAndTheFieldAndAreLoggedOnce) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"materials": ["Red", "Green"]})", "field 'materials[1]': no asset named 'Green'"},
        {R"({"materials": ["Bricks"]})", "field 'materials[0]': asset 'Bricks' is not a"},
        {R"({"texture": 4})", "field 'texture': expected an asset name, found a number"},
        {R"({"weight": 101})", "field 'weight': expected a number from 0 to 100"},
        {R"({"weight": 13})", "field 'weight': unlucky"},
        {R"({"colour": 1})", "Palette has no field 'colour'"},
    };
    // Each case gets its own project, runtime and service, so no remembered result carries over to
    // the next.
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        testing_support::ProjectDir project("typed_resource_bad");
        project.Write("project.json", R"({"scenes": []})");
        project.Write("assets/a.json", R"({"assets": [{"class": "Material", "name": "Red"},
            {"class": "Texture", "name": "Bricks"}]})");
        project.Write("resources/Palette.json", text);
        Runtime run;
        run.SetConsoleEcho(false);
        ASSERT_TRUE(AssetDatabase(project.Path()).Load(run).empty());
        // Starts after the assets are loaded, so it holds only what the resource service logs.
        LogCapture capture(run.GetLog());
        Resources res(project.Path(), &run.GetLog(), &run.Assets());
        const Result<Palette*> loaded = res.Load<Palette>("Palette");
        ASSERT_FALSE(loaded.Ok());
        EXPECT_NE(loaded.Error().find(expected), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find("resource \"Palette\" (" + project.Path() + "/resources/Palette.json)"),
                  std::string::npos)
            << loaded.Error();
        // A second request returns the same error, and the log below must still hold one entry.
        EXPECT_EQ(res.Load<Palette>("Palette").Error(), loaded.Error());
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{loaded.Error()}) << "logged once";
        // The checker reads the same project without a runtime and must report the same fault,
        // once.
        const std::vector<std::string> checked = AssetDatabase(project.Path()).Check();
        ASSERT_EQ(checked.size(), 1u) << ::testing::PrintToString(checked);
        EXPECT_NE(checked[0].find(expected), std::string::npos) << checked[0];
    }
}

TEST_F(TypedResourceTest, AnInstanceGoesWithItsService) {
    Project(R"({"weight": 3})");
    // Declared outside the block so that it outlives the service. The service owns the instance,
    // and the reference must turn empty when it goes.
    Ref<Palette> kept;
    {
        Resources res(dir.Path(), &runtime.GetLog(), &runtime.Assets());
        kept = res.Load<Palette>("Palette").Value();
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
}

}  // namespace
