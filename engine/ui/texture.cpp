/*
 * Registers the Texture and Sprite assets and describes the fields each is read from; a sprite
 * names its texture through a reference.
 */
#include "engine/ui/texture.h"

#include "engine/core/asset_class.h"
#include "engine/ui/sprite.h"

namespace engine {

ENGINE_REGISTER_ASSET(Texture);
ENGINE_REGISTER_ASSET(Sprite);

void Texture::Describe(RecordBuilder<Texture>& r) {
    r.Name("Texture");
    // Each side carries a rule of 0 to 16384, while color has none.
    r.Field("width", &Texture::width, FieldRule::Between(0, kMaxTextureSize))
        .Field("height", &Texture::height, FieldRule::Between(0, kMaxTextureSize))
        .Field("color", &Texture::color);
}

void Sprite::Describe(RecordBuilder<Sprite>& r) {
    r.Name("Sprite");
    r.Field("texture", &Sprite::texture)
        .Field("rectPosition", &Sprite::rectPosition)
        .Field("rectSize", &Sprite::rectSize)
        .Field("pivot", &Sprite::pivot);
}

}  // namespace engine
