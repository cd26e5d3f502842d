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
// LoadRecord reads it through that description, and the asset checker reads
// every such file the same way, so both refuse the same data.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/data.h"
#include "engine/core/result.h"
#include "engine/core/service.h"

namespace engine {

class Log;

// Reads a record's fields from a resource's data; the problem, or empty.
std::string ReadResourceFields(const std::vector<FieldInfo>& fields, void* record, const Data& d,
                               const std::string& recordName);

// The shapes of the resources that have one, by resource name.
class ResourceShapes {
public:
    // Reads a resource's data into a scratch record: the problem, or empty.
    using Check = std::function<std::string(const Data&)>;
    static bool Add(std::string name, Check check);
    // Null for a resource of no known shape.
    static const Check* Find(std::string_view name);
};

template <DescribedRecord T>
bool RegisterResource(const char* name) {
    return ResourceShapes::Add(name, [](const Data& d) {
        T scratch;
        return ReadResourceFields(RecordOf<T>().fields, &scratch, d, RecordOf<T>().name);
    });
}

class Resources : public Service {
public:
    // `log` (may be null) must outlive the service; the runtime's log does.
    explicit Resources(std::string assetsFolder, Log* log = nullptr);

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
        const std::string problem =
            ReadResourceFields(RecordOf<T>().fields, &record, d.Value(), RecordOf<T>().name);
        if (!problem.empty()) return Refuse(Quoted(name) + " (" + PathOf(name).Value() + "): " + problem);
        return record;
    }

private:
    // The failure, written to the log too.
    Failure Refuse(std::string message) const;
    static std::string Quoted(std::string_view name) { return "resource \"" + std::string(name) + "\""; }
    std::string m_folder;
    Log* m_log;
};

}  // namespace engine

#define ENGINE_REGISTER_RESOURCE(T, name)                                                     \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engine_resource_registered_, __LINE__) = \
        ::engine::RegisterResource<T>(name)
