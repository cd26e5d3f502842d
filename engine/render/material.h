// Material: how a surface is drawn (colour and main texture). Shared
// materials live in the runtime's asset store; a renderer that asks for its
// own material gets a private copy that it owns (see Renderer).
#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"
#include "engine/math/types.h"

namespace engine {

class Material : public Asset {
public:
    Color color = Color::White();
    // The main texture. The texture asset type belongs to the UI layer, so it
    // is held as a plain asset reference; mainTextureName names it for lookups
    // and diagnostics while the reference may still be empty.
    std::string mainTextureName;
    Ref<Asset> mainTexture;

    // Copies every setting of `other` (not the name).
    void CopyFrom(const Material& other);

    std::string Loaded() override;
    static void Describe(RecordBuilder<Material>& r);
};

}  // namespace engine
