/*
 * Works out a canvas's screen rectangle and scale, and lists the canvas with the UiDispatcher
 * while it is enabled. Rect() gets the screen size from ScreenOf(), and Scale() hands that size to
 * ScaleFor().
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_dispatcher.h"

namespace engine {

ScreenRect ScreenOf(const Runtime* runtime, Vec2 fallback) {
    if (runtime)
        if (const Input* input = runtime->FindService<Input>()) return {Vec2(0), input->ScreenSize()};
    return {Vec2(0), fallback};
}

ScreenRect Canvas::Rect() const {
    return ScreenOf(GetObject().GetRuntime(), referenceSize);
}

float Canvas::ScaleFor(Vec2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixels) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // The negated test also catches NaN sizes, which would pass a check for values at or below 0.
    if (!(referenceSize.x > 0 && referenceSize.y > 0 && screenSize.x > 0 && screenSize.y > 0)) return 1;
    // A 1920 x 1080 reference on a 1280 x 1024 screen gives the smaller of 0.667 and 0.948, so the
    // width decides.
    return std::min(screenSize.x / referenceSize.x, screenSize.y / referenceSize.y);
}

bool Canvas::IsRoot() const {
    // Walks every ancestor, so a canvas several levels up counts too.
    for (const Transform* p = GetTransform().Parent(); p; p = p->Parent())
        if (p->GetObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Enabled() {
    if (auto* events = GetRuntime().FindService<UiDispatcher>()) events->AddCanvas(*this);
}

void Canvas::Disabled() {
    if (auto* events = GetRuntime().FindService<UiDispatcher>()) events->RemoveCanvas(*this);
}

void Canvas::Describe(ClassBuilder<Canvas>& c) {
    c.Name("Canvas");
    c.Field("sortOrder", &Canvas::sortOrder)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceSize", &Canvas::referenceSize);
}

ENGINE_REGISTER_CLASS(Canvas);

}  // namespace engine
