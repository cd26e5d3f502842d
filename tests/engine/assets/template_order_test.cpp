/*
 * Checks that assets and templates may refer to each other whatever order their files are read in,
 * and that a reference which cannot be resolved is reported. The tests write a small project of
 * JSON files to a directory, load it into a Runtime with AssetDatabase, then compare the returned
 * error texts and the pointers the loaded objects hold. Linked() builds templates that point at
 * one another, and Mentions() searches the errors for part of a message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/template_asset.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "support/fixture.h"
#include "support/project_dir.h"

namespace {

using namespace engine;

// A template named `name` whose toggle joins the group of template `other`
// and whose button clicks that template's button.
std::string Linked(const std::string& name, const std::string& other) {
    // The raw strings end at the first parenthesis followed by a quote, which is where the names
    // are spliced in. Linked("A", "B") yields a group reference to "template:B" and a click target
    // of "template:B".
    return R"({"name": ")" + name + R"(", "object": {"name": ")" + name + R"(", "components": [
        {"class": "ToggleGroup"},
        {"class": "Toggle", "fields": {"group": {"object": "template:)" +
           other + R"(", "component": "ToggleGroup"}}},
        {"class": "Button", "fields": {"onClick": {"entries": [
            {"target": "template:)" +
           other + R"(", "className": "Button", "operation": "Click"}]}}}]}})";
}

bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

using TemplateOrderTest = testing_support::RuntimeTest;

TEST_F(TemplateOrderTest, TemplatesReachEachOtherFromFilesReadInEitherOrder) {
    // Files are read in name order: first A before B, then B before A.
    const std::pair<const char*, const char*> orders[] = {{"templates/1.json", "templates/2.json"},
                                                          {"templates/2.json", "templates/1.json"}};
    // With the names swapped, the forward reference is A's in one pass and B's in the other.
    for (const auto& [fileA, fileB] : orders) {
        SCOPED_TRACE(fileA);
        testing_support::ProjectDir p("template_order");
        p.Write("project.json", R"({"scenes": []})");
        p.Write(fileA, Linked("A", "B"));
        p.Write(fileB, Linked("B", "A"));
        // A fresh Runtime for each pass, since both passes load templates named A and B.
        Runtime run;
        run.SetConsoleEcho(false);
        const std::vector<std::string> errors = AssetDatabase(p.Path()).Load(run);
        ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        auto root = [&](const char* name) { return &run.Assets().Find<TemplateAsset>(name)->Root(); };
        // Both directions are checked, because only one of the two links points forward in a given
        // read order.
        for (const auto& [self, other] : {std::pair{"A", "B"}, std::pair{"B", "A"}}) {
            SceneObject* from = root(self);
            SceneObject* to = root(other);
            // Compares addresses: the link must lead to the other template's own component, not to
            // a copy or to the ToggleGroup on its own root.
            EXPECT_EQ(from->GetComponent<Toggle>()->group.Get(), to->GetComponent<ToggleGroup>()) << self;
            EXPECT_EQ(from->GetComponent<Button>()->onClick.entries.at(0).target.Get(), to) << self;
        }
        // Check() takes no runtime, yet must accept the same links that Load() resolved.
        EXPECT_TRUE(AssetDatabase(p.Path()).Check().empty());
    }
}

TEST_F(TemplateOrderTest, AReferenceToATemplateThatIsMissingOrBrokenIsAnErrorNeverAnEmptyLink) {
    testing_support::ProjectDir p("template_order");
    p.Write("project.json", R"({"scenes": []})");
    p.Write("templates/a.json", Linked("A", "Nowhere"));
    p.Write("templates/b.json", Linked("B", "Broken"));
    p.Write("templates/c.json",
            R"({"name": "Broken", "object": {"name": "Broken", "components": [{"class": "NoSuchClass"}]}})");
    const std::vector<std::string> errors = AssetDatabase(p.Path()).Load(runtime);
    // One error per file, although a.json and b.json each hold two links to the bad name, one in
    // the Toggle and one in the Button.
    EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(Mentions(errors, p.Path() +
                                     "/templates/a.json: object 'A', component 'Toggle': field 'group': "
                                     "dangling reference: no object 'template:Nowhere'"));
    EXPECT_TRUE(Mentions(errors, p.Path() +
                                     "/templates/b.json: object 'B', component 'Toggle': field 'group': "
                                     "dangling reference: no object 'template:Broken'"));
    // Matched only as far as the component's name, so the wording after it may change.
    EXPECT_TRUE(Mentions(errors, p.Path() + "/templates/c.json: object 'Broken', component 'NoSuchClass'"));
}

TEST_F(TemplateOrderTest, AssetsReferToAssetsOfLaterFiles) {
    testing_support::ProjectDir p("template_order");
    p.Write("project.json", R"({"scenes": []})");
    p.Write("assets/a.json",
            R"({"assets": [{"class": "Material", "name": "M", "fields": {"mainTexture": "T"}}]})");
    // T comes after M, which uses it, while no file defines 'Gone'.
    p.Write("assets/b.json", R"({"assets": [{"class": "Texture", "name": "T"},
        {"class": "Material", "name": "N", "fields": {"mainTexture": "Gone"}}]})");
    const std::vector<std::string> errors = AssetDatabase(p.Path()).Load(runtime);
    // Comparing the whole list also proves that M's forward reference raised no error.
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  p.Path() + "/assets/b.json: asset 'N': field 'mainTexture': no asset named 'Gone'"});
    EXPECT_EQ(runtime.Assets().Find<Material>("M")->mainTexture.Get(), runtime.Assets().FindAny("T"));
}

}  // namespace
