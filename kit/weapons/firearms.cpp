#include "kit/weapons/firearms.h"

#include "engine/core/class_info.h"

namespace Tarrow {

void Firearms::Describe(engine::ClassBuilder<Firearms>& c) {
    c.Name("Tarrow.Firearms");
    c.Field("dispersion", &Firearms::dispersion);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::Firearms);
