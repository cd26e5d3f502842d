/*
 * Writes small projects to disk and compares what AssetDatabase::Check reports with the faults put
 * into them. Check goes on after a fault and returns its errors as a list, so the tests fix the
 * number of errors as well as their text: a follow-up error fails them just as a missing one does.
 * The last test also gives the same text to AdvertSettings::Load, the game's own reader, and
 * expects the same words from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "engine/assets/asset_database.h"
#include "engine/assets/resources.h"
#include "engine/core/asset_class.h"
#include "engine/core/component.h"
#include "engine/services/advert.h"
#include "support/project_dir.h"

// Stand-ins for loading that runs out of memory half-way.
struct StarvedAsset : engine::Asset {
    // Throws instead of returning its string, so the failure comes out of the load as an exception
    // and must be turned into an error for the file.
    std::string Loaded() override { throw std::bad_alloc(); }
};

struct StarvedComponent : engine::Component {
    static void Describe(engine::ClassBuilder<StarvedComponent>& c) {
        // The same for a scene: the exception comes from the class's own validation rule.
        c.Validate([](const StarvedComponent&) -> std::string { throw std::bad_alloc(); });
    }
};

// Registered so that the JSON below can name both types as a "class".
ENGINE_REGISTER_ASSET(StarvedAsset);
ENGINE_REGISTER_CLASS(StarvedComponent);

namespace {

const char* kProject = R"({"scenes": [{"name": "Level", "file": "scenes/level.json"}]})";

// Looks for part in every error, so the tests do not depend on the order of the list.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

TEST(AssetChecker, RunningOutOfMemoryInAFileIsReportedAgainstItAndTheRestIsStillChecked) {
    testing_support::ProjectDir p("checker");
    p.Write("project.json", kProject);
    p.Write("assets/a_starved.json", R"({"assets": [{"class": "StarvedAsset", "name": "greedy"}]})");
    p.Write("assets/b_fine.json",
            R"({"assets": [{"class": "AudioClip", "name": "shot", "fields": {"length": 1}}]})");
    // B's AudioSource refers to shot from b_fine.json. Had the failure in a_starved.json kept that
    // file from loading, the missing clip would show up as a further error.
    p.Write("scenes/level.json", R"({"objects": [{"name": "A", "components": [{"class": "StarvedComponent"}]},
        {"name": "B", "components": [{"class": "AudioSource", "fields": {"clip": "shot"}}]}]})");
    const std::vector<std::string> errors = engine::AssetDatabase(p.Path()).Check();
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(Mentions(errors, p.Path() + "/assets/a_starved.json: out of memory while loading"));
    EXPECT_TRUE(Mentions(errors, p.Path() + "/scenes/level.json: out of memory while building its objects"));
}

TEST(AssetChecker, EveryResourceIsParsedAndOneOfKnownShapeIsReadAsTheGameReadsIt) {
    testing_support::ProjectDir p("checker");
    p.Write("project.json", kProject);
    p.Write("scenes/level.json", R"({"objects": []})");
    p.Write("resources/AdvertSettings.json",
            R"({"applicationId": "app", "advertUnitId": "unit", "loadSeconds": 2})");
    p.Write("resources/Broken.json", R"({"a": )");
    p.Write("resources/sub/Twice.json", R"({"a": 1, "a": 2})");
    p.Write("resources/sub/Free.json", R"({"anything": [1, "goes"]})");
    // Not JSON at all: it must be passed over, since parsing it would give a third error.
    p.Write("resources/notes.txt", "not data");
    const std::vector<std::string> errors = engine::AssetDatabase(p.Path()).Check();
    // Two errors also mean that AdvertSettings.json, Free.json and notes.txt passed: a resource of
    // no known shape only has to parse. The fault in sub shows that folders below resources are
    // searched too.
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(Mentions(errors, p.Path() + "/resources/Broken.json: bad JSON"));
    EXPECT_TRUE(
        Mentions(errors, p.Path() + "/resources/sub/Twice.json: bad JSON: the key 'a' appears twice"));
}

TEST(AssetChecker, TheCheckerAndTheGameRefuseTheSameResourceWithTheSameMessage) {
    // Each pair is the file's text and a part that both messages must contain.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"applicationId": "app", "loadSeconds": -1})",
         "field 'loadSeconds': expected a number 0 or more"},
        {R"({"applicationId": "app", "loadSecond": 1})", "AdvertSettings has no field 'loadSecond'"},
        {R"({"applicationId": 7})", "field 'applicationId': expected a string"},
        {R"(["app", "unit"])", "expected an object of fields"},
        {R"({"applicationId": "a", "applicationId": "b"})", "the key 'applicationId' appears twice"},
    };
    for (const auto& [text, expected] : cases) {
        testing_support::ProjectDir p("checker");
        // No scenes, so an error can only come from the settings file.
        p.Write("project.json", R"({"scenes": []})");
        p.Write("resources/AdvertSettings.json", text);
        const std::vector<std::string> errors = engine::AssetDatabase(p.Path()).Check();
        // An ASSERT, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << text << ": " << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
        const auto loaded = engine::AdvertSettings::Load(engine::Resources(p.Path()));
        ASSERT_FALSE(loaded.Ok()) << text;
        EXPECT_NE(loaded.Error().find(expected), std::string::npos) << loaded.Error();
    }
}

}  // namespace
