// The project's data on disk, under one assets folder:
//   project.json          {"layers": {"8": "Enemy"},
//                          "scenes": [{"name": "Menu", "file": "scenes/menu.json"}, ...]}
//   assets/*.json         {"assets": [{"class": "AudioClip", "name": "shot", "fields": {...}}, ...]}
//   templates/*.json      {"name": "Zombie", "object": {...}}
//   scenes/*.json         {"objects": [...]}
//   resources/**/*.json   data resources, loaded by name at run time (resources.h)
// Load() puts the assets and templates into a runtime and gives it the build
// list; each scene is built from its file when it is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/scene_builder.h"
#include "engine/assets/template_asset.h"
#include "engine/core/asset_class.h"
#include "engine/core/data.h"
#include "engine/core/result.h"
#include "engine/core/runtime.h"

namespace engine {

class AssetDatabase {
public:
    explicit AssetDatabase(std::string folder) : m_folder(std::move(folder)) {}

    // Loads layers, assets, templates and the build list into the runtime.
    // Returns every error found (empty when all is well).
    std::vector<std::string> Load(Runtime& runtime);
    // Loads everything, builds every scene without running it and reads every
    // resource (into its record where its shape is known): all errors found.
    std::vector<std::string> Check();

    // Builds a scene's objects from its data as dormant trees, all or nothing.
    static Result<std::vector<ObjectTree>> ReadScene(const AssetStore& assets, const Data& scene,
                                                     const std::string& file);
    // Builds a scene's objects from its data into the runtime, all or nothing.
    static Result<> BuildScene(Runtime& runtime, const Data& scene, const std::string& file);
    // Writes the runtime's live objects back in the scene format.
    static Data DumpScene(const Runtime& runtime);
    // Writes an object tree in the object format (for templates).
    static Data DumpTree(const SceneObject& root, const AssetStore& assets);

    // True when `name` is a relative path that stays inside the assets folder.
    static bool IsSafeName(const std::string& name);

private:
    // An asset file's data and the assets made from it, their fields unread.
    struct AssetFile {
        struct Entry {
            Asset* asset;
            const AssetClassInfo* info;
            const Data* fields;  // into `data`; null when the entry gives none
        };
        std::string file;
        Data data;
        std::vector<Entry> assets;
    };
    // A template's file, its object list and the builder holding its unread fields.
    struct TemplateFile {
        TemplateAsset* asset = nullptr;
        std::string file;
        Data objects;
        std::unique_ptr<SceneBuilder> builder;  // null once its building failed
    };
    std::vector<AssetFile> CreateAssets(Runtime& runtime, std::vector<std::string>& errors);
    static void CreateFileAssets(Runtime& runtime, AssetFile& file, std::vector<std::string>& errors);
    void ReadAssets(Runtime& runtime, const std::vector<AssetFile>& files,
                    std::vector<std::string>& errors) const;
    std::vector<TemplateFile> CreateTemplates(Runtime& runtime, std::vector<std::string>& errors);
    static void ReadTemplates(std::vector<TemplateFile>& templates, std::vector<std::string>& errors);
    std::vector<std::string> CheckResources(const AssetStore& assets) const;
    std::string m_folder;
};

}  // namespace engine
