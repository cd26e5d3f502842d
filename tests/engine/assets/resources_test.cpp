#include "engine/assets/resources.h"

#include <filesystem>
#include <fstream>

#include "support/fixture.h"

namespace {

using namespace engine;

class ResourcesTest : public testing_support::RuntimeTest {
protected:
    ResourcesTest() {
        root = std::filesystem::temp_directory_path() /
               ("media_resources_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root / "resources" / "sub");
        Write("resources/GameSettings.json",
              R"({"difficulty": 2, "name": "x", "hud": true, "list": [1, "a"]})");
        Write("resources/sub/Deep.json", R"([])");
        Write("resources/Broken.json", R"({"a": )");
        Write("secret.json", R"({"key": 1})");
    }
    ~ResourcesTest() override { std::filesystem::remove_all(root); }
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
    EXPECT_TRUE(res.LoadJson("sub/Deep").Value().IsArray());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, MissingEscapingAndBrokenNamesGiveAClearError) {
    Resources res(root.string(), &runtime.GetLog());
    struct Case {
        const char* name;
        const char* expected;
    };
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
        log.Clear();
        const auto r = res.LoadJson(k.name);
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find(k.expected), std::string::npos) << r.Error();
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{r.Error()});
    }
}

}  // namespace
