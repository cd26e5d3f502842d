#include "engine/render/material.h"

namespace engine {

void Material::CopyFrom(const Material& other) {
    color = other.color;
    mainTextureName = other.mainTextureName;
    mainTexture = other.mainTexture;
}

}  // namespace engine
