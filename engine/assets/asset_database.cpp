/*
 * Loads a project folder into a Runtime and turns live object trees back into the same kind of
 * data. Load first creates every asset and template, then reads their fields, because fields refer
 * to other assets and templates by name and the target must already exist. Scenes are only
 * registered with a function that reads their file when called. Check runs the same Load on a
 * scratch Runtime and also builds each scene and checks the resource files. Problems are gathered
 * as messages that name the file, so a bad file or entry is skipped and the rest still loads.
 */
#include "engine/assets/asset_database.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>

#include "engine/assets/json.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_builder.h"
#include "engine/assets/template_asset.h"
#include "engine/core/asset_class.h"
#include "engine/core/data_codec.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Resolves the references found in asset fields. No scene objects exist at this point, so the only
// object an asset can refer to is the root of a template, written "template:Name". The store is
// held by reference and must outlive the reader.
class AssetReader : public DataReader {
public:
    explicit AssetReader(const AssetStore& assets) : m_assets(assets) {}
    SceneObject* ResolveObject(std::string_view id) override {
        if (!id.starts_with("template:")) return nullptr;
        // The prefix "template:" is 9 characters long, so "template:Crate" looks up "Crate". A
        // template whose objects failed to build is still in the store with an empty tree, and
        // gives null here.
        auto* t = m_assets.Find<TemplateAsset>(id.substr(9));
        return t && !t->tree.Empty() ? &t->Root() : nullptr;
    }
    Asset* ResolveAsset(std::string_view name) override { return m_assets.FindAny(name); }

private:
    const AssetStore& m_assets;
};

// Runs one file's loading; running out of memory is reported against the file.
template <class F>
void GuardMemory(const fs::path& file, std::vector<std::string>& errors, F load) {
    // Standard containers throw length_error rather than bad_alloc when asked for more than their
    // maximum size, so both count as running out of memory. Other exceptions pass through, and
    // whatever load had finished before the throw stays in place.
    try {
        load();
    } catch (const std::bad_alloc&) {
        errors.push_back(file.string() + ": out of memory while loading");
    } catch (const std::length_error&) {
        errors.push_back(file.string() + ": out of memory while loading");
    }
}

std::vector<fs::path> JsonFilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A project without this folder simply has no files of that kind; it is not an error.
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the result the same on every run, including
    // which file keeps a name when two declare it and the order of the messages.
    std::sort(files.begin(), files.end());
    return files;
}

// Ids for writing: an object's name where it is unique, else name and a number.
class DumpWriter : public DataWriter {
public:
    explicit DumpWriter(const AssetStore* assets) : m_assets(assets) {}
    // Counts the names first, then numbers only the repeated ones in the order given: Crate, Lamp,
    // Crate become "Crate#1", "Lamp", "Crate#2". It must run before the first ObjectId call, with
    // every object that is going to be written.
    void Assign(const std::vector<const SceneObject*>& objects) {
        std::map<std::string, int> uses;
        for (const auto* o : objects) ++uses[o->Name()];
        std::map<std::string, int> seen;
        for (const auto* o : objects) {
            std::string id = o->Name();
            if (uses[id] > 1) id += "#" + std::to_string(++seen[id]);
            m_ids[o] = id;
        }
    }
    // Objects being dumped come first, then template roots, in the "template:Name" form that
    // AssetReader reads back. An object that is neither gets an empty id.
    std::string ObjectId(const SceneObject& o) override {
        auto it = m_ids.find(&o);
        if (it != m_ids.end()) return it->second;
        if (m_assets)
            for (const auto& a : m_assets->All())
                if (auto* t = dynamic_cast<TemplateAsset*>(a.get());
                    t && !t->tree.Empty() && &t->Root() == &o)
                    return "template:" + t->Name();
        return "";
    }

private:
    const AssetStore* m_assets;
    std::map<const SceneObject*, std::string> m_ids;
};

// Writes the object and, by recursion, everything below it. Some keys appear only when they say
// something: keepAcrossLoads when true, enabled when false, and fields and children when there are
// any.
Data DumpObject(const SceneObject& o, DumpWriter& w) {
    Data d = Data::MakeObject();
    d.Set("id", Data::MakeString(w.ObjectId(o)));
    d.Set("name", Data::MakeString(o.Name()));
    d.Set("tag", Data::MakeString(o.Tag()));
    d.Set("layer", Data::MakeNumber(o.Layer()));
    d.Set("active", Data::MakeBool(o.ActiveSelf()));
    if (o.KeepsAcrossLoads()) d.Set("keepAcrossLoads", Data::MakeBool(true));
    const Transform& t = o.GetTransform();
    d.Set("position", WriteData(t.LocalPosition(), w));
    d.Set("rotation", WriteData(t.LocalRotation(), w));
    d.Set("scale", WriteData(t.LocalScale(), w));
    Data comps = Data::MakeArray();
    // Starts at 1, so the component at index 0 is not listed; the transform's values are already
    // written above as position, rotation and scale.
    for (size_t i = 1; i < o.ComponentCount(); ++i) {
        const Component& c = o.ComponentAt(i);
        Data cd = Data::MakeObject();
        cd.Set("class", Data::MakeString(c.ClassName()));
        if (!c.IsEnabled()) cd.Set("enabled", Data::MakeBool(false));
        const ClassInfo& cls = c.Class();
        if (!cls.fields.empty())
            cd.Set("fields", WriteFields(cls.fields, cls.self(const_cast<Component&>(c)), w));
        comps.Push(std::move(cd));
    }
    d.Set("components", std::move(comps));
    if (t.ChildCount()) {
        Data children = Data::MakeArray();
        for (size_t i = 0; i < t.ChildCount(); ++i) children.Push(DumpObject(t.Child(i).GetObject(), w));
        d.Set("children", std::move(children));
    }
    return d;
}

// Parents come before their children, and siblings stay in order, which fixes how DumpWriter
// numbers repeated names.
void Collect(const SceneObject& o, std::vector<const SceneObject*>& out) {
    out.push_back(&o);
    const Transform& t = o.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i).GetObject(), out);
}

Result<std::vector<ObjectTree>> ReadSceneFile(const AssetStore& assets, const std::string& path) {
    Result<Data> scene = ReadJsonFile(path);
    if (!scene) return std::move(scene).TakeFailure();
    return AssetDatabase::ReadScene(assets, scene.Value(), path);
}

}  // namespace

// Accepts only relative names with no way up, judged by the text alone: "scenes/a.json" passes,
// while "../a.json" and even "a/../b.json" are refused. Whole parts are compared, so "a..b.json"
// is fine.
bool AssetDatabase::IsSafeName(const std::string& name) {
    // A backslash separates folders on Windows but is an ordinary character elsewhere, where
    // "..\\a" would count as a single part and get past the test for "..". A zero character would
    // end the name early for system calls that take C strings.
    if (name.empty() || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    const fs::path p(name);
    // All three are needed on Windows: "C:a.json" has a root name and "/a.json" a root directory,
    // yet neither is absolute there.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::vector<AssetDatabase::AssetFile> AssetDatabase::CreateAssets(Runtime& runtime,
                                                                  std::vector<std::string>& errors) {
    std::vector<AssetFile> files;
    for (const fs::path& path : JsonFilesIn(fs::path(m_folder) / "assets"))
        GuardMemory(path, errors, [&] {
            Result<Data> parsed = ReadJsonFile(path.string());
            if (!parsed) {
                errors.push_back(parsed.Error());
                return;
            }
            AssetFile& f = files.emplace_back();
            f.file = path.string();
            // The entries that CreateFileAssets adds point into this data, so it is stored before
            // that call and has to live until ReadAssets has used them.
            f.data = std::move(parsed).Value();
            CreateFileAssets(runtime, f, errors);
        });
    return files;
}

// Creates the assets of one file without reading their fields. A bad entry is reported and
// skipped, and the entries after it are still made.
void AssetDatabase::CreateFileAssets(Runtime& runtime, AssetFile& f, std::vector<std::string>& errors) {
    const Data* list = f.data.IsObject() ? f.data.Find("assets") : nullptr;
    if (!list || !list->IsArray()) {
        errors.push_back(f.file + ": expected {\"assets\": [...]}");
        return;
    }
    for (const Data& a : list->Items()) {
        const Data* cls = a.IsObject() ? a.Find("class") : nullptr;
        const Data* name = a.IsObject() ? a.Find("name") : nullptr;
        if (!cls || !cls->IsString() || !name || !name->IsString()) {
            errors.push_back(f.file + ": every asset needs a \"class\" and a \"name\"");
            continue;
        }
        const AssetClassInfo* info = AssetClassRegistry::Find(cls->String());
        if (!info) {
            errors.push_back(f.file + ": asset '" + name->String() + "': unknown asset class '" +
                             cls->String() + "'");
            continue;
        }
        // Names are shared by all asset classes, since references are resolved by name alone; the
        // first asset to take a name keeps it.
        if (runtime.Assets().FindAny(name->String())) {
            errors.push_back(f.file + ": asset '" + name->String() + "': duplicate name");
            continue;
        }
        Asset& asset = info->create(runtime.Assets(), name->String());
        // The fields pointer is null when the entry has none, and ReadAssets then leaves the asset
        // at its defaults.
        f.assets.push_back({&asset, info, a.Find("fields")});
    }
}

// Works in two passes over all files: first the fields of every asset, then ReadFiles and Loaded.
// An asset whose fields failed is left out of the second pass, so Loaded never runs on one that is
// half read.
void AssetDatabase::ReadAssets(Runtime& runtime, const std::vector<AssetFile>& files,
                               std::vector<std::string>& errors) const {
    AssetReader reader(runtime.Assets());
    std::vector<std::pair<const AssetFile*, Asset*>> read;
    for (const AssetFile& f : files)
        GuardMemory(f.file, errors, [&] {
            for (const AssetFile::Entry& p : f.assets) {
                // One reader serves all the assets, so the error and path of the previous one are
                // cleared first; otherwise they could show up in this one's message.
                reader.ClearError();
                reader.path.clear();
                if (p.fields &&
                    !ReadFields(*p.info->fields, p.info->self(*p.asset), *p.fields, reader, p.info->name))
                    errors.push_back(f.file + ": asset '" + p.asset->Name() + "': " + reader.Error());
                else
                    read.emplace_back(&f, p.asset);
            }
        });
    // Derived state is rebuilt once every asset of every file has its
    // fields, so an asset may look at the assets it refers to.
    for (const auto& [f, a] : read)
        GuardMemory(f->file, errors, [&, f = f, a = a] {
            std::string problem = a->ReadFiles(m_folder);
            // An empty string means success. Loaded runs only after ReadFiles has succeeded, so it
            // can count on what ReadFiles brought in.
            if (problem.empty()) problem = a->Loaded();
            if (!problem.empty()) errors.push_back(f->file + ": asset '" + a->Name() + "': " + problem);
        });
}

// The first loop parses the files and adds an empty TemplateAsset for each; the second builds the
// objects into them. Field values wait for ReadTemplates.
std::vector<AssetDatabase::TemplateFile> AssetDatabase::CreateTemplates(Runtime& runtime,
                                                                        std::vector<std::string>& errors) {
    std::vector<TemplateFile> templates;
    for (const fs::path& file : JsonFilesIn(fs::path(m_folder) / "templates")) {
        Result<Data> read = ReadJsonFile(file.string());
        if (!read) {
            errors.push_back(read.Error());
            continue;
        }
        Data d = std::move(read).Value();
        const Data* name = d.IsObject() ? d.Find("name") : nullptr;
        const Data* object = d.IsObject() ? d.Find("object") : nullptr;
        if (!name || !name->IsString() || !object) {
            errors.push_back(file.string() + ": expected {\"name\": ..., \"object\": {...}}");
            continue;
        }
        if (runtime.Assets().Find<TemplateAsset>(name->String())) {
            errors.push_back(file.string() + ": template '" + name->String() + "': duplicate name");
            continue;
        }
        TemplateFile t;
        t.asset = &runtime.Assets().Add<TemplateAsset>(name->String());
        t.file = file.string();
        // BuildTrees takes a list of objects, so the single object of the template is wrapped in
        // an array of one.
        t.objects = Data::MakeArray();
        t.objects.Push(*object);
        templates.push_back(std::move(t));
    }
    // Every template's objects exist before any field is read, so a template
    // may refer to any other ("template:Name", or a component of it)
    // whatever the order of their files.
    for (TemplateFile& t : templates) {
        // The builder is kept with the template because ReadTemplates needs the same one to read
        // the fields. Resetting it below marks the template as failed, and ReadTemplates then
        // passes over it.
        t.builder = std::make_unique<SceneBuilder>(t.file, runtime.Assets());
        Result<std::vector<ObjectTree>> built = t.builder->BuildTrees(t.objects);
        if (!built) {
            errors.push_back(built.Error());
            t.builder.reset();
            continue;
        }
        std::vector<ObjectTree>& roots = built.Value();
        if (roots.size() != 1) {
            errors.push_back(t.file + ": a template must have exactly one root object");
            t.builder.reset();
            continue;
        }
        t.asset->tree = std::move(roots.front());
    }
    return templates;
}

void AssetDatabase::ReadTemplates(std::vector<TemplateFile>& templates, std::vector<std::string>& errors) {
    for (TemplateFile& t : templates)
        if (t.builder)
            if (Result<> read = t.builder->ReadObjectFields(); !read) errors.push_back(read.Error());
}

// Returns every problem found; an empty list means that all went well. If project.json can't be
// read, that is the only message and nothing is loaded.
std::vector<std::string> AssetDatabase::Load(Runtime& runtime) {
    std::vector<std::string> errors;
    const std::string projectFile = (fs::path(m_folder) / "project.json").string();
    const Result<Data> read = ReadJsonFile(projectFile);
    if (!read) return {read.Error()};
    const Data& project = read.Value();
    if (const Data* layers = project.Find("layers")) {
        for (const auto& [index, name] : layers->Members()) {
            // The -1 start value matters: from_chars leaves it unchanged for an empty key or a
            // number too large for an int, so both fail the range test below.
            int i = -1;
            const char* end = index.data() + index.size();
            // The whole key must be a number: "3" gives 3, but "3x" stops before the x and is
            // turned into -1. Valid layers run from 0 to 31.
            if (std::from_chars(index.data(), end, i).ptr != end) i = -1;
            if (i < 0 || i > 31 || !name.IsString())
                errors.push_back(
                    std::string(projectFile).append(": layers: bad entry '").append(index).append("'"));
            else
                LayerNames::SetName(i, name.String());
        }
    }
    // Everything is made before any field is read, so assets and templates
    // may refer to each other whatever files they are in.
    const std::vector<AssetFile> assetFiles = CreateAssets(runtime, errors);
    // Must come before ReadAssets, because an asset field may name a template's root object, and
    // that is found only once the template's tree is built.
    std::vector<TemplateFile> templates = CreateTemplates(runtime, errors);
    ReadAssets(runtime, assetFiles, errors);
    ReadTemplates(templates, errors);

    std::vector<SceneEntry> scenes;
    const Data* list = project.Find("scenes");
    // Returning here leaves the build list unset, though the assets and templates loaded so far
    // stay in the runtime.
    if (!list || !list->IsArray()) {
        errors.push_back(projectFile + ": expected a \"scenes\" list");
        return errors;
    }
    for (const Data& s : list->Items()) {
        const Data* name = s.IsObject() ? s.Find("name") : nullptr;
        const Data* file = s.IsObject() ? s.Find("file") : nullptr;
        if (!name || !name->IsString() || !file || !file->IsString()) {
            errors.push_back(projectFile + ": every scene needs a \"name\" and a \"file\"");
            continue;
        }
        if (!IsSafeName(file->String())) {
            errors.push_back(projectFile + ": scene '" + name->String() + "': file name '" + file->String() +
                             "' would leave the assets folder");
            continue;
        }
        const std::string path = (fs::path(m_folder) / file->String()).string();
        // The path is captured by value because the function outlives this loop. The scene file is
        // not opened here, so a missing or broken one goes unnoticed by Load and shows up only
        // when the scene is read, or in Check.
        scenes.push_back({name->String(), nullptr,
                          [path](const AssetStore& assets) { return ReadSceneFile(assets, path); }});
    }
    runtime.Scenes().SetBuildList(std::move(scenes));
    return errors;
}

// Does a full load without touching the caller's runtime: everything goes into a scratch one that
// is dropped at the end.
std::vector<std::string> AssetDatabase::Check() {
    Runtime scratch;
    scratch.SetConsoleEcho(false);
    std::vector<std::string> errors = Load(scratch);
    // Load does not hand back the project data, so it is read again. If that fails, the empty
    // value skips the scenes without a second message, as Load has already reported the file.
    const Data project = ReadJsonFile((fs::path(m_folder) / "project.json").string()).ValueOr(Data());
    if (const Data* list = project.Find("scenes"); list && list->IsArray()) {
        for (const Data& s : list->Items()) {
            const Data* file = s.IsObject() ? s.Find("file") : nullptr;
            // Load has reported these entries already, so they are passed over quietly.
            if (!file || !file->IsString() || !IsSafeName(file->String())) continue;
            const std::string path = (fs::path(m_folder) / file->String()).string();
            const Result<Data> read = ReadJsonFile(path);
            if (!read) {
                errors.push_back(read.Error());
                continue;
            }
            const Data& d = read.Value();
            const Data* objects = d.IsObject() ? d.Find("objects") : nullptr;
            if (!objects) {
                errors.push_back(path + ": expected {\"objects\": [...]}");
                continue;
            }
            // Builds the scene against the scratch assets only to find errors; the finished
            // objects are thrown away.
            SceneBuilder builder(path, scratch.Assets());
            if (const auto built = builder.BuildObjects(*objects); !built) errors.push_back(built.Error());
        }
    }
    for (auto& e : CheckResources(scratch.Assets())) errors.push_back(std::move(e));
    return errors;
}

// Every .json file under resources, at any depth, has to parse. Those whose name has a check in
// ResourceShapes are also tested against it, with the loaded assets at hand.
std::vector<std::string> AssetDatabase::CheckResources(const AssetStore& assets) const {
    std::vector<std::string> errors;
    const fs::path dir = fs::path(m_folder) / "resources";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return errors;
    std::vector<fs::path> files;
    // The walk uses the error_code forms, so a folder that can't be read ends it instead of
    // throwing.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        GuardMemory(file, errors, [&] {
            const Result<Data> read = ReadJsonFile(file.string());
            if (!read) {
                errors.push_back(read.Error());
                return;
            }
            // The name a game asks for: the path under resources/ without ".json".
            const std::string name =
                fs::path(file).replace_extension().lexically_relative(dir).generic_string();
            // The name looked up has forward slashes on every platform: resources/ui/menu.json is
            // checked as "ui/menu". A file with no check registered for its name needs only to
            // parse.
            if (const ResourceShapes::Check* check = ResourceShapes::Find(name))
                if (std::string problem = (*check)(read.Value(), assets); !problem.empty())
                    errors.push_back(
                        file.string().append(": resource \"").append(name).append("\": ").append(problem));
        });
    return errors;
}

// Scenes are built in a single call, unlike templates, because by now every asset and template
// they may refer to is complete.
Result<std::vector<ObjectTree>> AssetDatabase::ReadScene(const AssetStore& assets, const Data& scene,
                                                         const std::string& file) {
    const Data* objects = scene.IsObject() ? scene.Find("objects") : nullptr;
    if (!objects) return Fail(file + ": expected {\"objects\": [...]}");
    SceneBuilder builder(file, assets);
    return builder.BuildObjects(*objects);
}

// The runtime adopts the objects only after the whole scene has been built, so a failure leaves
// its current objects as they were.
Result<> AssetDatabase::BuildScene(Runtime& runtime, const Data& scene, const std::string& file) {
    Result<std::vector<ObjectTree>> built = ReadScene(runtime.Assets(), scene, file);
    if (!built) return std::move(built).TakeFailure();
    runtime.AdoptScene(std::move(built).Value());
    return {};
}

Data AssetDatabase::DumpScene(const Runtime& runtime) {
    std::vector<const SceneObject*> all, roots;
    // Only roots are picked here, as Collect and DumpObject reach the children themselves. Roots
    // already scheduled for destruction are left out along with everything below them.
    for (const auto& o : runtime.Objects())
        if (!o->GetTransform().Parent() && !o->IsDestroyScheduled()) {
            roots.push_back(o.get());
            Collect(*o, all);
        }
    DumpWriter w(&const_cast<Runtime&>(runtime).Assets());
    // All ids are assigned before anything is written, because a field may refer to an object that
    // comes later in the dump.
    w.Assign(all);
    Data objects = Data::MakeArray();
    for (const auto* r : roots) objects.Push(DumpObject(*r, w));
    Data d = Data::MakeObject();
    d.Set("objects", std::move(objects));
    return d;
}

// Gives one object in the form of an entry of DumpScene's "objects" list. Ids are unique within
// this tree only, and a reference to an object outside it is written with an empty id unless that
// object is a template's root.
Data AssetDatabase::DumpTree(const SceneObject& root, const AssetStore& assets) {
    std::vector<const SceneObject*> all;
    Collect(root, all);
    DumpWriter w(&assets);
    w.Assign(all);
    return DumpObject(root, w);
}

}  // namespace engine
