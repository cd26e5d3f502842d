#include "engine/ui/canvas.h"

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

bool Canvas::IsRoot() const {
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
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceSize", &Canvas::referenceSize);
}

ENGINE_REGISTER_CLASS(Canvas);

}  // namespace engine
