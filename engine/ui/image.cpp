/*
 * Describes Image to the class system, with the Graphic fields included.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::Describe(ClassBuilder<Image>& c) {
    c.Name("Image");
    c.Inherit<Graphic>();
    // fillAmount binds the raw member and bypasses SetFillAmount, hence the clamping in Created()
    // and FillAmount().
    c.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::m_fillAmount);
}

ENGINE_REGISTER_CLASS(Image);

}  // namespace engine
