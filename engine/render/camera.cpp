/*
 * Finds the cameras that draw and converts between screen pixels and world space. Both lookups
 * walk the runtime's objects in order, passing over inactive ones, ones due for destruction and
 * disabled cameras. The two conversions share the tangent of the half angle and must keep the same
 * aspect and axis conventions to agree.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/runtime.h"

namespace engine {

void Camera::Describe(ClassBuilder<Camera>& c) {
    c.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}
ENGINE_REGISTER_CLASS(Camera);

Camera* Camera::Main(const Runtime& runtime) {
    for (const auto& o : runtime.Objects()) {
        if (!o->ActiveInHierarchy() || o->IsDestroyScheduled() || !o->HasTag("MainCamera")) continue;
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* cam = dynamic_cast<Camera*>(&o->ComponentAt(i)); cam && cam->IsEnabled()) return cam;
    }
    return nullptr;
}

void Camera::InDrawOrder(const Runtime& runtime, std::vector<const Camera*>& out) {
    out.clear();
    for (const auto& o : runtime.Objects()) {
        if (!o->ActiveInHierarchy() || o->IsDestroyScheduled()) continue;
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (auto* cam = CastComponent<Camera>(o->ComponentAt(i)); cam && cam->IsEnabled())
                out.push_back(cam);
    }
    // Stable, so cameras of equal depth keep the scene order they were collected in.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

float Camera::TanHalfFov() const {
    // The clamp keeps the tangent positive and finite, since ScreenPointOf divides by it; 60
    // degrees gives tan 30, about 0.577.
    return std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
}

ViewRay Camera::RayThroughScreen(Vec2 p, Vec2 screen) const {
    const Transform& t = GetTransform();
    screen = glm::max(screen, Vec2(1));
    const float aspect = screen.x / screen.y;
    const float nx = p.x / screen.x * 2 - 1, ny = p.y / screen.y * 2 - 1;
    const float tanHalf = TanHalfFov();
    // local.z is the cosine of the angle off the forward axis, so dividing nearClip by it below
    // reaches a flat plane: at 60 degrees, 0.3 / 0.5 gives 0.6 along the ray.
    const Vec3 local = glm::normalize(Vec3(nx * tanHalf * aspect, ny * tanHalf, 1));
    const Vec3 dir = glm::normalize(t.Rotation() * local);
    // Start on the near plane, as a picking ray does.
    return {t.Position() + dir * (nearClip / local.z), dir};
}

Vec3 Camera::ScreenPointOf(Vec3 world, Vec2 screen) const {
    const Transform& t = GetTransform();
    screen = glm::max(screen, Vec2(1));
    const Vec3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
    const float aspect = screen.x / screen.y;
    const float tanHalf = TanHalfFov();
    // Only the divisor is kept off zero. The returned z stays the true one, and callers must test
    // it: a point behind the camera still gets an x and y, mirrored through the centre.
    const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    const float nx = local.x / (z * tanHalf * aspect), ny = local.y / (z * tanHalf);
    return {(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y, local.z};
}

}  // namespace engine
