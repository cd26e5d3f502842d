// RawImage: a UI graphic showing a whole texture (or the part of it that
// textureRect selects: x, y, width, height as fractions of the texture).
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/texture.h"

namespace engine {

class RawImage : public Graphic {
public:
    Ref<Texture> texture;
    Vec4 textureRect{0, 0, 1, 1};

    static void Describe(ClassBuilder<RawImage>& c);
};

}  // namespace engine
