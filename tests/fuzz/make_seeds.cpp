// make_seeds OUT ROOT: writes the fuzz targets' seed inputs, made from the
// project's real data under ROOT (every assets folder under assets/ and
// tests/data/, the examples in docs/), into OUT/<target>/, and the scene
// target's dictionary (the committed JSON and scene words plus every
// registered component class and field name) to OUT/scene.dict. Made at each
// run, the seeds follow the data as it changes; a file too large for a
// target's input limit is cut into its parts (the root objects of a scene,
// their children).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/json.h"
#include "engine/core/class_info.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using engine::Data;

// The targets' input limits (scripts/fuzz.sh passes the same).
constexpr size_t kJsonLimit = 4096;
constexpr size_t kSceneLimit = 8192;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SeedWriter {
public:
    explicit SeedWriter(fs::path out) : m_out(std::move(out)) {}
    void Write(const std::string& target, const std::string& text) {
        fs::create_directories(m_out / target);
        std::ofstream(m_out / target / ("seed" + std::to_string(++m_count))) << text;
    }

private:
    fs::path m_out;
    int m_count = 0;
};

// A value whole when its text fits, else each of its items or members.
void AddPieces(const Data& d, size_t limit, std::vector<std::string>& out) {
    std::string text = engine::ToJsonText(d);
    if (text.size() <= limit) {
        out.push_back(std::move(text));
        return;
    }
    for (const Data& item : d.Items()) AddPieces(item, limit, out);
    for (const auto& [key, value] : d.Members()) AddPieces(value, limit, out);
}

// Scene objects small enough for one seed: each root, or its children when it is too large.
void AddObjects(const Data& object, size_t limit, std::vector<Data>& out) {
    if (engine::ToJsonText(object).size() <= limit || !object.IsObject()) {
        out.push_back(object);
        return;
    }
    const Data* children = object.Find("children");
    if (!children) return;
    for (const Data& child : children->Items()) AddObjects(child, limit, out);
}

Data SceneOf(const Data& object) {
    Data objects = Data::MakeArray();
    objects.Push(object);
    Data scene = Data::MakeObject();
    scene.Set("objects", std::move(objects));
    return scene;
}

// The files of one assets folder, or of the docs' examples, as a scene seed takes them.
struct Project {
    Data project;  // its build list replaced by the scene the target writes
    std::vector<Data> scenes, templates;
    Data assets = Data::MakeObject();
};

Data FuzzProjectOf(const Data& project) {
    Data scene = Data::MakeObject();
    scene.Set("name", Data::MakeString("Fuzz"));
    scene.Set("file", Data::MakeString("scenes/fuzz.json"));
    Data list = Data::MakeArray();
    list.Push(std::move(scene));
    Data d = Data::MakeObject();
    if (const Data* layers = project.IsObject() ? project.Find("layers") : nullptr) d.Set("layers", *layers);
    d.Set("scenes", std::move(list));
    return d;
}

// Sorts a parsed file into the project by what it holds.
void AddFile(const Data& d, Project& p) {
    if (!d.IsObject()) return;
    if (d.Find("scenes")) {
        p.project = FuzzProjectOf(d);
    } else if (const Data* objects = d.Find("objects"); objects) {
        p.scenes.push_back(d);
    } else if (const Data* assets = d.Find("assets"); assets && assets->IsArray()) {
        Data merged = p.assets.Find("assets") ? *p.assets.Find("assets") : Data::MakeArray();
        for (const Data& a : assets->Items()) merged.Push(a);
        p.assets.Set("assets", std::move(merged));
    } else if (d.Find("name") && d.Find("object")) {
        p.templates.push_back(d);
    }
}

void WriteSceneSeeds(const Project& p, SeedWriter& seeds) {
    const std::string project = engine::ToJsonText(p.project);
    const std::string assets = p.assets.Find("assets") ? engine::ToJsonText(p.assets) : "";
    std::vector<std::string> templates;
    for (const Data& t : p.templates) templates.push_back(engine::ToJsonText(t));
    if (templates.empty()) templates.emplace_back();
    // What is left of a seed for its scene.
    const size_t room = kSceneLimit - std::min(kSceneLimit, project.size() + assets.size() +
                                                                3 * fuzzing::kPartSeparator.size());
    size_t next = 0;
    for (const Data& scene : p.scenes) {
        const std::string whole = engine::ToJsonText(scene);
        // The whole scene, or each of its objects as a scene of its own.
        std::vector<std::string> texts;
        if (whole.size() <= room) {
            texts.push_back(whole);
        } else if (const Data* list = scene.Find("objects")) {
            std::vector<Data> objects;
            for (const Data& root : list->Items()) AddObjects(root, room, objects);
            for (const Data& o : objects) texts.push_back(engine::ToJsonText(SceneOf(o)));
        }
        for (const std::string& text : texts) {
            std::vector<std::string> parts{project, text, templates[next++ % templates.size()], assets};
            // Without the assets when they make the seed too large.
            if (fuzzing::JoinParts(parts).size() > kSceneLimit) parts.pop_back();
            seeds.Write("scene", fuzzing::JoinParts(parts));
        }
    }
}

// The fenced blocks of a page whose language tag is `language` ("" for none).
std::vector<std::string> BlocksOf(const fs::path& page, const std::string& language) {
    std::vector<std::string> blocks;
    std::ifstream in(page);
    std::string line, text;
    bool inside = false, wanted = false;
    while (std::getline(in, line)) {
        if (!line.starts_with("```")) {
            if (inside) text += line + "\n";
        } else if (!inside) {
            inside = true;
            wanted = line.substr(3) == language;
            text.clear();
        } else {
            inside = false;
            if (wanted) blocks.push_back(text);
        }
    }
    return blocks;
}

void AddJson(const std::string& text, Project& project, SeedWriter& seeds) {
    const engine::Result<Data> parsed = engine::ParseJson(text);
    if (!parsed) return;
    std::vector<std::string> pieces;
    if (text.size() <= kJsonLimit)
        pieces.push_back(text);
    else
        AddPieces(parsed.Value(), kJsonLimit, pieces);
    for (const std::string& piece : pieces) seeds.Write("json", piece);
    AddFile(parsed.Value(), project);
}

void AddAssetsFolder(const fs::path& folder, SeedWriter& seeds) {
    Project project;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string text = ReadText(file);
        if (file.parent_path().filename() == "resources")
            seeds.Write("resources", file.stem().string() + "\n" + text);
        AddJson(text, project, seeds);
    }
    WriteSceneSeeds(project, seeds);
}

// A dictionary line for a JSON string holding `word`.
std::string DictEntry(const std::string& word) {
    return "\"\\\"" + word + "\\\"\"";
}

void WriteDictionary(const fs::path& root, const fs::path& out) {
    std::set<std::string> words;
    for (const engine::ClassInfo* c : engine::ClassRegistry::All()) {
        words.insert(c->name);
        for (const auto& f : c->fields) words.insert(f.name);
    }
    std::ofstream dict(out);
    dict << ReadText(root / "tests/fuzz/json.dict") << ReadText(root / "tests/fuzz/scene.dict");
    for (const std::string& w : words) dict << DictEntry(w) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds OUT ROOT\n");
        return 2;
    }
    const fs::path out = argv[1], root = argv[2];
    SeedWriter seeds(out);
    for (const char* where : {"assets", "tests/data"})
        for (const auto& e : fs::recursive_directory_iterator(root / where))
            if (e.is_regular_file() && e.path().filename() == "project.json")
                AddAssetsFolder(e.path().parent_path(), seeds);

    Project docs;
    for (const auto& e : fs::directory_iterator(root / "docs")) {
        if (e.path().extension() != ".md") continue;
        for (const std::string& block : BlocksOf(e.path(), "json")) AddJson(block, docs, seeds);
        for (const std::string& block : BlocksOf(e.path(), "")) seeds.Write("input_script", block);
    }
    WriteSceneSeeds(docs, seeds);
    WriteDictionary(root, out / "scene.dict");
    return 0;
}
