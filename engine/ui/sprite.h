// Sprite: a rectangle of a texture shown by UI images. Owned by the asset
// store; images refer to it with Ref<Sprite>.
#pragma once

#include "engine/core/asset.h"
#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/texture.h"

namespace engine {

class Sprite : public Asset {
public:
    Ref<Texture> texture;
    Vec2 rectPosition{0};  // lower-left corner inside the texture, pixels
    Vec2 rectSize{0};      // pixels
    Vec2 pivot{0.5f};      // in [0, 1] of the rectangle

    static void Describe(RecordBuilder<Sprite>& r);
};

}  // namespace engine
