/*
 * Registers RawImage as a component class whose texture fields add to those inherited from
 * Graphic.
 */
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::Describe(ClassBuilder<RawImage>& c) {
    c.Name("RawImage");
    c.Inherit<Graphic>();
    c.Field("texture", &RawImage::texture).Field("textureRect", &RawImage::textureRect);
}

ENGINE_REGISTER_CLASS(RawImage);

}  // namespace engine
