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

namespace {
// Where the pivot sits before anchoredPosition moves it: the anchor box's pivot point.
Vec2 AnchorReference(const ScreenRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    const Vec2 boxMin = parent.min + anchorMin * parent.size;
    const Vec2 boxMax = parent.min + anchorMax * parent.size;
    return boxMin + (boxMax - boxMin) * pivot;
}
}  // namespace

void UiRect::AnchorToNearerEdges(Vec2 point, const ScreenRect& parent) {
    for (int axis = 0; axis < 2; ++axis) {
        const float a = anchorMin[axis];
        if (a != anchorMax[axis] || (a != 0 && a != 1)) continue;
        const float half = parent.min[axis] + parent.size[axis] * 0.5f;
        if (point[axis] != half) anchorMin[axis] = anchorMax[axis] = point[axis] > half ? 1.0f : 0.0f;
    }
}

void UiRect::LayOut(const ScreenRect& parent, float scale) {
    m_scale = scale;
    Transform& t = GetTransform();
    if (m_written && t.LocalPosition() != m_writtenLocal) {
        // Moved through its transform since the last layout: that move wins.
        const Vec3 world = t.Position();
        const Vec2 p(world.x, world.y);
        AnchorToNearerEdges(p, parent);
        anchoredPosition = (p - AnchorReference(parent, anchorMin, anchorMax, pivot)) / scale;
    }
    const Vec2 boxSize = (anchorMax - anchorMin) * parent.size;
    const Vec2 size = boxSize + sizeOffset * scale;
    const Vec2 pivotPoint = AnchorReference(parent, anchorMin, anchorMax, pivot) + anchoredPosition * scale;
    m_rect = {pivotPoint - pivot * size, size};
    const Vec3 wanted(pivotPoint, 0);
    if (!m_written || glm::distance(t.Position(), wanted) > 1e-4f) t.SetPosition(wanted);
    m_writtenLocal = t.LocalPosition();
    m_written = true;
}

Vec2 CarryToScreen(Vec2 point, Vec2 oldScreen, float oldScale, Vec2 newScreen, float newScale) {
    Vec2 carried;
    for (int axis = 0; axis < 2; ++axis) {
        const bool far = point[axis] > oldScreen[axis] * 0.5f;
        const float units = (far ? oldScreen[axis] - point[axis] : point[axis]) / oldScale;
        carried[axis] = far ? newScreen[axis] - units * newScale : units * newScale;
    }
    return carried;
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
