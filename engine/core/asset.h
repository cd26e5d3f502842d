// Asset: shared data that components refer to but do not own (clips,
// sprites, textures, materials, meshes, controllers, mixer groups, ...).
// The runtime's AssetStore owns every asset; components hold Ref<SomeAsset>,
// which turns empty if the asset is ever dropped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Asset : public Object {
public:
    ~Asset() override = default;
    const std::string& Name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    // Called by asset loading once the fields read from scene data are set,
    // to rebuild derived state. Returns what makes the data unusable as this
    // asset (empty when all is well); loading reports it like a bad field.
    virtual std::string Loaded() { return {}; }
    // Called by asset loading before Loaded() for data kept in files of the
    // asset's own (a clip's samples), named relative to `assetsFolder`.
    // Returns what makes those files unusable (empty when all is well).
    virtual std::string ReadFiles(const std::string& /*assetsFolder*/) { return {}; }

private:
    std::string m_name;
};

class AssetStore {
public:
    // Adds a new asset of type T under name (names need not be unique across types).
    template <class T, class... A>
    T& Add(std::string name, A&&... args) {
        auto a = std::make_unique<T>(std::forward<A>(args)...);
        a->SetName(std::move(name));
        T& ref = *a;
        m_assets.push_back(std::move(a));
        return ref;
    }
    // The first asset of type T with that name, or null.
    template <class T>
    T* Find(std::string_view name) const {
        for (const auto& a : m_assets)
            if (a->Name() == name)
                if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    Asset* FindAny(std::string_view name) const {
        for (const auto& a : m_assets)
            if (a->Name() == name) return a.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<Asset>>& All() const { return m_assets; }
    void Clear() { m_assets.clear(); }

private:
    std::vector<std::unique_ptr<Asset>> m_assets;
};

}  // namespace engine
