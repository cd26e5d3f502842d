/*
 * Finds data resources by name below the assets folder and returns their text or parsed data.
 * LoadText turns the name into a path through PathOf and reads the file, and LoadJson parses what
 * LoadText returns. A failure is logged at the step that finds it and LoadJson passes on
 * LoadText's failures unlogged, so one bad load writes one error. A separate table maps resource
 * names to check functions, filled during static initialisation by the registration macro.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <map>

#include "engine/assets/json.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Resources refer to assets by name, never to scene objects: they outlive scenes.
class ResourceReader : public DataReader {
public:
    explicit ResourceReader(const AssetStore* assets) : m_assets(assets) {}
    SceneObject* ResolveObject(std::string_view) override { return nullptr; }
    Asset* ResolveAsset(std::string_view name) override {
        return m_assets ? m_assets->FindAny(name) : nullptr;
    }

private:
    const AssetStore* m_assets;
};

// Built on first use, because registrations run while the statics of other source files are being
// initialised, in no fixed order between files. The transparent comparison lets Find search with a
// string_view without making a string.
std::map<std::string, ResourceShapes::Check, std::less<>>& Shapes() {
    static std::map<std::string, ResourceShapes::Check, std::less<>> shapes;
    return shapes;
}

}  // namespace

std::string ReadResourceFields(const std::vector<FieldInfo>& fields, void* record, const Data& d,
                               const std::string& recordName, const AssetStore* assets) {
    ResourceReader reader(assets);
    return ReadFields(fields, record, d, reader, recordName.empty() ? "the resource" : recordName)
               ? std::string()
               : reader.Error();
}

// A second registration under the same name replaces the first. The constant result lets a static
// initialiser make the call.
bool ResourceShapes::Add(std::string name, Check check) {
    Shapes()[std::move(name)] = std::move(check);
    return true;
}

const ResourceShapes::Check* ResourceShapes::Find(std::string_view name) {
    auto it = Shapes().find(name);
    return it == Shapes().end() ? nullptr : &it->second;
}

Resources::Resources(std::string assetsFolder, Log* log, const AssetStore* assets)
    : m_folder(std::move(assetsFolder)), m_log(log), m_assets(assets) {}

Resources::~Resources() = default;

Resources* CurrentResources() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindService<Resources>() : nullptr;
}

Failure Resources::Refuse(std::string message) const {
    if (m_log) m_log->Error(message);
    return Fail(std::move(message));
}

// Checks only the name, not whether the file exists, and does not log; LoadText does both.
Result<std::string> Resources::PathOf(std::string_view name) const {
    const std::string quoted = Quoted(name);
    auto refuse = [&](const char* why) { return Fail(quoted + " is refused: " + why); };
    if (name.empty()) return refuse("the name is empty");
    if (name.front() == '/') return refuse("an absolute name would leave the assets folder");
    // Refuses the two dots anywhere, so a name like a..b is turned down too.
    if (name.find("..") != std::string_view::npos) return refuse("\"..\" would leave the assets folder");
    if (name.find('\\') != std::string_view::npos)
        return refuse("backslashes are not allowed in resource names");
    if (name.find(':') != std::string_view::npos) return refuse("colons are not allowed in resource names");
    if (name.find('\0') != std::string_view::npos) return refuse("the name holds a NUL character");
    return m_folder + "/resources/" + std::string(name) + ".json";
}

Result<std::string> Resources::LoadText(std::string_view name) const {
    Result<std::string> path = PathOf(name);
    if (!path) return Refuse(path.Error());
    std::error_code ec;
    if (!std::filesystem::exists(path.Value(), ec))
        return Refuse(Quoted(name) + " not found (no file " + path.Value() + ")");
    Result<std::string> text = ReadDataFile(path.Value());
    if (!text) return Refuse(Quoted(name) + ": " + text.Error());
    return text;
}

Result<Data> Resources::LoadJson(std::string_view name) const {
    Result<std::string> text = LoadText(name);
    if (!text) return std::move(text).TakeFailure();
    Result<Data> parsed = ParseJson(text.Value());
    // Value() can be taken here because LoadText has already accepted the same name.
    if (!parsed)
        return Refuse(Quoted(name) + " is not valid JSON (" + PathOf(name).Value() + "): " + parsed.Error());
    return parsed;
}

}  // namespace engine
