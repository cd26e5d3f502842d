// Asset classes known to scene data by name: each describes its fields like
// a record (static Describe(RecordBuilder<T>&)) and is registered with
// ENGINE_REGISTER_ASSET(T) in its source file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/class_info.h"

namespace engine {

struct AssetClassInfo {
    std::string name;
    std::function<Asset&(AssetStore&, std::string)> create;
    // From an asset of this class to a pointer to its exact type.
    std::function<void*(Asset&)> self;
    const std::vector<FieldInfo>* fields = nullptr;
};

class AssetClassRegistry {
public:
    static bool Add(AssetClassInfo info);
    static const AssetClassInfo* Find(std::string_view name);
};

template <class T>
AssetClassInfo MakeAssetClass() {
    AssetClassInfo i;
    i.name = ClassNameOf(typeid(T));
    i.create = [](AssetStore& store, std::string name) -> Asset& { return store.Add<T>(std::move(name)); };
    i.self = [](Asset& a) -> void* { return static_cast<T*>(&a); };
    if constexpr (DescribedRecord<T>) {
        i.fields = &RecordOf<T>().fields;
        if (!RecordOf<T>().name.empty()) i.name = RecordOf<T>().name;
    } else {
        static const std::vector<FieldInfo> none;
        i.fields = &none;
    }
    return i;
}

}  // namespace engine

#define ENGINE_REGISTER_ASSET(...)                                                         \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engine_asset_registered_, __LINE__) = \
        ::engine::AssetClassRegistry::Add(::engine::MakeAssetClass<__VA_ARGS__>())
