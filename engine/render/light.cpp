/*
 * Exposes the light's settings as named fields and registers the class; nothing here does any
 * lighting work.
 */
#include "engine/render/light.h"

namespace engine {

void Light::Describe(ClassBuilder<Light>& c) {
    c.Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}
ENGINE_REGISTER_CLASS(Light);

}  // namespace engine
