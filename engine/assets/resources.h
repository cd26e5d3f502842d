// Resources: loads data resources by name from the assets folder given at
// construction: a resource "Name" is the file <assets>/resources/Name.json.
// Names may hold sub-folders ("a/b") but never leave the folder: a name that
// is empty, absolute, or holds "..", a backslash or a colon is refused.
// Every failure is a result carrying a message that names the resource (and
// the file), also written to the log at error level when one is given.
//
// A resource of known shape is a described record (static Describe(
// RecordBuilder<T>&)) registered under its name with
//     ENGINE_REGISTER_RESOURCE(AdvertSettings, "AdvertSettings");
// LoadRecord reads it through that description into a plain value; Load
// reads a described class derived from Asset into one shared instance that
// the service owns (so a Ref to it turns empty with the service). Fields that
// name assets (materials, textures, mixers) resolve against the asset store
// given at construction. The asset checker reads every such file the same
// way, so both refuse the same data.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/data.h"
#include "engine/core/result.h"
#include "engine/core/service.h"

namespace engine {

class Log;
class AssetStore;

// Reads a record's fields from a resource's data, asset names resolved in
// `assets` (null: no asset resolves); the problem, or empty.
std::string ReadResourceFields(const std::vector<FieldInfo>& fields, void* record, const Data& d,
                               const std::string& recordName, const AssetStore* assets);

// Reads a described record or resource class from data: its fields, then
// (for an asset) its own checks. The problem, or empty.
template <DescribedRecord T>
std::string ReadResource(T& out, const Data& d, const AssetStore* assets) {
    std::string problem = ReadResourceFields(RecordOf<T>().fields, &out, d, RecordOf<T>().name, assets);
    if constexpr (std::derived_from<T, Asset>)
        if (problem.empty()) problem = out.Loaded();
    return problem;
}

// The shapes of the resources that have one, by resource name.
class ResourceShapes {
public:
    // Reads a resource's data into a scratch record: the problem, or empty.
    using Check = std::function<std::string(const Data&, const AssetStore&)>;
    static bool Add(std::string name, Check check);
    // Null for a resource of no known shape.
    static const Check* Find(std::string_view name);
};

template <DescribedRecord T>
bool RegisterResource(const char* name) {
    return ResourceShapes::Add(name, [](const Data& d, const AssetStore& assets) {
        T scratch;
        return ReadResource(scratch, d, &assets);
    });
}

class Resources : public Service {
public:
    // `log` and `assets` (either may be null) must outlive the service; the
    // runtime's do.
    explicit Resources(std::string assetsFolder, Log* log = nullptr, const AssetStore* assets = nullptr);
    ~Resources() override;

    const std::string& AssetsFolder() const { return m_folder; }
    // The file a name stands for, or why the name is refused.
    Result<std::string> PathOf(std::string_view name) const;
    // The resource's text.
    Result<std::string> LoadText(std::string_view name) const;
    // The resource's text, parsed.
    Result<Data> LoadJson(std::string_view name) const;
    // The resource read into a record through its description; members it
    // does not give keep the record's defaults.
    template <DescribedRecord T>
    Result<T> LoadRecord(std::string_view name) const {
        Result<Data> d = LoadJson(name);
        if (!d) return std::move(d).TakeFailure();
        T record;
        const std::string problem = ReadResource(record, d.Value(), m_assets);
        if (!problem.empty()) return Refuse(Quoted(name) + " (" + PathOf(name).Value() + "): " + problem);
        return record;
    }
    // The one instance of a resource class read from the resource `name`,
    // made on the first call and owned by this service. A failure is kept
    // too: it is logged once and answered again without reading the file.
    template <class T>
    requires std::derived_from<T, Asset> && DescribedRecord<T> Result<T*> Load(std::string_view name) {
        auto it = m_loaded.find(name);
        if (it == m_loaded.end()) {
            LoadedResource entry;
            auto made = std::make_unique<T>();
            Result<Data> d = LoadJson(name);
            if (!d) {
                entry.error = d.Error();
            } else if (std::string problem = ReadResource(*made, d.Value(), m_assets); !problem.empty()) {
                entry.error = Refuse(Quoted(name) + " (" + PathOf(name).Value() + "): " + problem).message;
            } else {
                made->SetName(std::string(name));
                entry.object = std::move(made);
            }
            it = m_loaded.emplace(std::string(name), std::move(entry)).first;
        }
        if (!it->second.object) return Fail(it->second.error);
        if (T* typed = dynamic_cast<T*>(it->second.object.get())) return typed;
        return Fail(Quoted(name) + " is already loaded as another class");
    }

private:
    struct LoadedResource {
        std::unique_ptr<Asset> object;  // null when the resource failed
        std::string error;
    };
    // The failure, written to the log too.
    Failure Refuse(std::string message) const;
    static std::string Quoted(std::string_view name) { return "resource \"" + std::string(name) + "\""; }
    std::string m_folder;
    Log* m_log;
    const AssetStore* m_assets;
    std::map<std::string, LoadedResource, std::less<>> m_loaded;
};

// The resources service of the runtime that is stepping (Runtime::Current());
// null when there is none.
Resources* CurrentResources();

// The resource class instance `name` from the current runtime's resources,
// kept in `slot` so that later calls find it without a lookup; null when no
// runtime with resources runs or the resource cannot be read (logged once).
// The slot turns empty with the runtime, and the next call reads it again.
template <class T>
T* SharedResource(Ref<T>& slot, std::string_view name) {
    if (T* kept = slot.Get()) return kept;
    Resources* resources = CurrentResources();
    if (!resources) return nullptr;
    Result<T*> read = resources->Load<T>(name);
    if (!read) return nullptr;
    slot = read.Value();
    return read.Value();
}

}  // namespace engine

#define ENGINE_REGISTER_RESOURCE(T, name)                                                     \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engine_resource_registered_, __LINE__) = \
        ::engine::RegisterResource<T>(name)
