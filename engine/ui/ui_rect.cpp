#include "engine/ui/ui_rect.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

ScreenRect UiRect::Rect() {
    SceneObject& self = GetObject();
    if (Canvas* canvas = self.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        LayOut(canvas->Rect(), canvas->Scale());
        return m_rect;
    }
    for (Transform* p = GetTransform().Parent(); p; p = p->Parent()) {
        SceneObject& o = p->GetObject();
        if (UiRect* r = o.GetComponent<UiRect>()) {
            const ScreenRect parent = r->Rect();
            LayOut(parent, r->Scale());
            return m_rect;
        }
        if (Canvas* c = o.GetComponent<Canvas>()) {
            LayOut(c->Rect(), c->Scale());
            return m_rect;
        }
    }
    // No canvas above: lay out in the whole screen.
    LayOut(ScreenOf(self.GetRuntime()), 1);
    return m_rect;
}

void UiRect::LayOut(const ScreenRect& parent, float scale) {
    m_scale = scale;
    Transform& t = GetTransform();
    const Vec2 boxMin = parent.min + anchorMin * parent.size;
    const Vec2 boxMax = parent.min + anchorMax * parent.size;
    const Vec2 size = (boxMax - boxMin) + sizeOffset * scale;
    const Vec2 reference = boxMin + (boxMax - boxMin) * pivot;
    if (m_written && t.LocalPosition() != m_writtenLocal) {
        // Moved through its transform since the last layout: that move wins.
        const Vec3 world = t.Position();
        anchoredPosition = (Vec2(world.x, world.y) - reference) / scale;
    }
    const Vec2 pivotPoint = reference + anchoredPosition * scale;
    m_rect = {pivotPoint - pivot * size, size};
    const Vec3 wanted(pivotPoint, 0);
    if (!m_written || glm::distance(t.Position(), wanted) > 1e-4f) t.SetPosition(wanted);
    m_writtenLocal = t.LocalPosition();
    m_written = true;
}

void UiRect::Created() {
    Rect();
}

void UiRect::Describe(ClassBuilder<UiRect>& c) {
    c.Name("UiRect");
    c.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("anchoredPosition", &UiRect::anchoredPosition)
        .Field("sizeOffset", &UiRect::sizeOffset);
}

ENGINE_REGISTER_CLASS(UiRect);

}  // namespace engine
