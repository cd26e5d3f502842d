#include "engine/render/material.h"

#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void Material::Describe(RecordBuilder<Material>& r) {
    r.Name("Material");
    r.Field("color", &Material::color);
    r.Field("mainTextureName", &Material::mainTextureName);
    r.Field("mainTexture", &Material::mainTexture);
}
ENGINE_REGISTER_ASSET(Material);

std::string Material::Loaded() {
    // Lookups by name keep working when the data gave only the texture itself.
    if (mainTextureName.empty() && mainTexture) mainTextureName = mainTexture->Name();
    return {};
}

void Material::CopyFrom(const Material& other) {
    color = other.color;
    mainTextureName = other.mainTextureName;
    mainTexture = other.mainTexture;
}

}  // namespace engine
