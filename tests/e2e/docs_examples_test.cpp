// The examples in docs/ load as they stand. Every fenced json block that is a
// whole file (a project, a scene, a template or an asset file) is written
// into a fresh assets folder and checked with the game's and the kit's
// classes; `//` comments are dropped first, and a block with a `/* ... */`
// placeholder is an outline, left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "support/project_dir.h"

namespace {

namespace fs = std::filesystem;

struct Example {
    std::string where;  // file and line, for messages
    std::string text;
};

std::vector<Example> JsonBlocksOf(const fs::path& page) {
    std::vector<Example> blocks;
    std::ifstream in(page);
    std::string line, text;
    int number = 0, start = 0;
    bool inside = false;
    while (std::getline(in, line)) {
        ++number;
        if (!inside && line.starts_with("```json")) {
            inside = true;
            start = number;
            text.clear();
        } else if (inside && line.starts_with("```")) {
            inside = false;
            blocks.push_back({page.filename().string() + ":" + std::to_string(start), text});
        } else if (inside) {
            text += line + "\n";
        }
    }
    return blocks;
}

// The text without its `//` comments; `outline` tells whether a `/*`
// placeholder was met. Strings are kept whole.
std::string WithoutComments(const std::string& text, bool& outline) {
    std::string out;
    bool inString = false;
    outline = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            outline = true;
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(DocsExamples, EveryWholeFileExampleLoads) {
    std::vector<Example> projects, scenes, templates, assetFiles;
    for (const auto& entry : fs::directory_iterator(SHOOTER_ASSETS_DIR "/../docs")) {
        if (entry.path().extension() != ".md") continue;
        for (const Example& block : JsonBlocksOf(entry.path())) {
            bool outline = false;
            Example e{block.where, WithoutComments(block.text, outline)};
            if (outline) continue;
            auto parsed = engine::ParseJson(e.text);
            ASSERT_TRUE(parsed) << e.where << ": " << parsed.Error();
            const engine::Data& d = parsed.Value();
            ASSERT_TRUE(d.IsObject()) << e.where;
            if (d.Find("scenes"))
                projects.push_back(e);
            else if (d.Find("objects"))
                scenes.push_back(e);
            else if (d.Find("assets"))
                assetFiles.push_back(e);
            else if (d.Find("name") && d.Find("object"))
                templates.push_back(e);
            else
                ADD_FAILURE() << e.where
                              << ": neither a whole file nor an outline with a /* ... */ placeholder";
        }
    }
    // Whatever the pages say, these kinds are shown there; finding none means the reading broke.
    ASSERT_FALSE(projects.empty());
    ASSERT_FALSE(scenes.empty());
    ASSERT_FALSE(templates.empty());
    ASSERT_FALSE(assetFiles.empty());

    // A project file, with an empty scene for every file its build list names.
    for (const Example& p : projects) {
        SCOPED_TRACE(p.where);
        testing_support::ProjectDir dir("docs_project");
        dir.Write("project.json", p.text);
        auto parsed = engine::ParseJson(p.text);
        ASSERT_TRUE(parsed) << parsed.Error();
        const engine::Data& d = parsed.Value();
        for (const engine::Data& s : d.Find("scenes")->Items())
            if (const engine::Data* file = s.IsObject() ? s.Find("file") : nullptr; file && file->IsString())
                dir.Write(file->String(), R"({"objects": []})");
        EXPECT_EQ(Joined(engine::AssetDatabase(dir.Path()).Check()), "");
    }

    // Scenes, templates and asset files together, as one project.
    testing_support::ProjectDir dir("docs_examples");
    std::string buildList;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string file = "scenes/example" + std::to_string(i) + ".json";
        dir.Write(file, scenes[i].text);
        buildList += std::string(i ? ", " : "") + R"({"name": "Example)" + std::to_string(i) +
                     R"(", "file": ")" + file + R"("})";
    }
    for (size_t i = 0; i < templates.size(); ++i)
        dir.Write("templates/example" + std::to_string(i) + ".json", templates[i].text);
    for (size_t i = 0; i < assetFiles.size(); ++i)
        dir.Write("assets/example" + std::to_string(i) + ".json", assetFiles[i].text);
    dir.Write("project.json", R"({"layers": {"8": "Enemy"}, "scenes": [)" + buildList + "]}");
    EXPECT_EQ(Joined(engine::AssetDatabase(dir.Path()).Check()), "");
}

}  // namespace
