/*
 * Keeps asset class descriptions in a map built on first use, so that registrations during static
 * initialisation find it ready in whatever order they run.
 */
#include "engine/core/asset_class.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, AssetClassInfo, std::less<>>& Classes() {
    static std::map<std::string, AssetClassInfo, std::less<>> classes;
    return classes;
}
}  // namespace

bool AssetClassRegistry::Add(AssetClassInfo info) {
    std::string name = info.name;
    // A repeated name replaces the earlier description.
    Classes()[name] = std::move(info);
    return true;
}

const AssetClassInfo* AssetClassRegistry::Find(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}

}  // namespace engine
