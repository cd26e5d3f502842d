/*
 * Registers Text as a component class, adding string, size and alignment to Graphic's fields.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Describe(ClassBuilder<Text>& c) {
    c.Name("Text");
    c.Inherit<Graphic>();
    c.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

ENGINE_REGISTER_CLASS(Text);

}  // namespace engine
