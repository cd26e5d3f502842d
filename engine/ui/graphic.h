// Graphic: the base of UI elements that draw (images, raw images, texts).
// A graphic takes its rectangle from the UiRect on its object; with
// receivesPointer set it also catches pointer hits over that rectangle while
// it is enabled and its object is active.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/screen_rect.h"

namespace engine {

class UiRect;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool receivesPointer = true;

    // The UiRect on the same object, or null.
    UiRect* Rectangle() const;
    // Catches a pointer at p: a raycast target, active and enabled, whose
    // last laid-out rectangle contains p.
    bool Catches(Vec2 p) const;

    static void Describe(ClassBuilder<Graphic>& c);
};

}  // namespace engine
