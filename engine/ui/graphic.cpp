/*
 * Hit-tests against the last laid-out rectangle, so a graphic without a UiRect catches nothing,
 * and describes the fields that drawing elements share.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect* Graphic::Rectangle() const {
    return GetComponent<UiRect>();
}

bool Graphic::Catches(Vec2 p) const {
    if (!receivesPointer || !IsActiveAndEnabled()) return false;
    const UiRect* r = Rectangle();
    return r && r->LastRect().Contains(p);
}

void Graphic::Describe(ClassBuilder<Graphic>& c) {
    c.Field("color", &Graphic::color).Field("receivesPointer", &Graphic::receivesPointer);
}

}  // namespace engine
