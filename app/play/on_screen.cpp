/*
 * Turns a control's name into a screen point where a press would land on it. The name is resolved
 * to an active UI rectangle, then points inside it are tested by raycasting through the UI
 * dispatcher, so the answer holds for the UI as it stands at the call.
 */
#include "app/play/on_screen.h"

#include <glm/geometric.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_dispatcher.h"

namespace app {

engine::UiRect* ActiveControl(engine::Runtime& rt, std::string_view name) {
    engine::SceneObject* o = rt.FindObject(name);
    return o && o->ActiveInHierarchy() ? o->GetComponent<engine::UiRect>() : nullptr;
}

bool PressReaches(const engine::Runtime& rt, const engine::SceneObject& control, engine::Vec2 p) {
    const auto* events = rt.FindService<engine::UiDispatcher>();
    const engine::Graphic* hit = events ? events->Raycast(p) : nullptr;
    // Climbs from the hit graphic to the root, so a hit on a nested label counts for the control.
    // Without a dispatcher or a hit the loop is skipped and the answer is false.
    for (const engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetObject() == &control) return true;
    return false;
}

std::optional<engine::Vec2> ReachablePoint(engine::Runtime& rt, std::string_view name,
                                           std::optional<engine::Vec2> preferred) {
    engine::UiRect* rect = ActiveControl(rt, name);
    if (!rect) return std::nullopt;
    const engine::SceneObject& control = rect->GetObject();
    const engine::ScreenRect r = rect->LastRect();
    const engine::Vec2 want = preferred.value_or(r.Center());
    if (r.Contains(want) && PressReaches(rt, control, want)) return want;
    // A 5 x 5 grid kept off the edges, where neighbouring controls meet.
    constexpr int kSteps = 5;
    std::optional<engine::Vec2> best;
    float bestDistance = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            // Cell centres: 0.1, 0.3, 0.5, 0.7 and 0.9 of each side.
            const engine::Vec2 f((static_cast<float>(i) + 0.5f) / kSteps,
                                 (static_cast<float>(j) + 0.5f) / kSteps);
            const engine::Vec2 p = r.min + r.size * f;
            const float d = glm::distance(p, want);
            // Distance is tested first, so only points that would beat the best cost a raycast.
            if ((!best || d < bestDistance) && PressReaches(rt, control, p)) {
                best = p;
                bestDistance = d;
            }
        }
    return best;
}

}  // namespace app
