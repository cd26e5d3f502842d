#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

uint32_t CharacterController::Move(Vec3 displacement) {
    return GetRuntime().GetService<PhysicsWorld>().MoveController(*this, displacement);
}

void CharacterController::SetHeight(float h) {
    if (!(h >= 0) || !std::isfinite(h)) {
        GetRuntime().GetLog().Warning("CharacterController on '" + GetObject().Name() +
                                      "': height must be 0 or more");
        return;
    }
    height = h;
    Refresh();
}

void CharacterController::SetRadius(float r) {
    if (!(r > 0) || !std::isfinite(r)) {
        GetRuntime().GetLog().Warning("CharacterController on '" + GetObject().Name() +
                                      "': radius must be above 0");
        return;
    }
    radius = r;
    Refresh();
}

void CharacterController::SetCenter(Vec3 c) {
    center = c;
    Refresh();
}

void CharacterController::SetHeightAndCenter(float h, Vec3 c) {
    if (!(h >= 0) || !std::isfinite(h) || !Finite(c)) {
        GetRuntime().GetLog().Warning("CharacterController on '" + GetObject().Name() +
                                      "': height must be 0 or more and the centre finite");
        return;
    }
    height = h;
    center = c;
    physics_detail::ColliderState& st = *State();
    if (!st.inWorld || !st.object || !st.shape) return;  // it reads the fields when it joins
    const Vec3 s = glm::abs(GetTransform().WorldScale());
    const float r = radius * std::max(s.x, s.z);
    auto& capsule = static_cast<btCapsuleShape&>(*st.shape);
    capsule.setImplicitShapeDimensions(btVector3(r, std::max(0.0f, h * s.y - 2 * r) * 0.5f, r));
    st.object->setWorldTransform(physics_detail::ColliderWorldPose(*this, st));
    GetRuntime().GetService<PhysicsWorld>().NativeWorld().updateSingleAabb(st.object.get());
}

btCollisionShape* CharacterController::BuildShape(Vec3 scale, physics_detail::ColliderState&, Log& log) {
    const Vec3 s = glm::abs(scale);
    const float r = radius * std::max(s.x, s.z);
    const float h = height * s.y;
    if (!(r > 0) || !std::isfinite(r) || !std::isfinite(h)) {
        log.Error("CharacterController on '" + GetObject().Name() + "': radius must be above 0; left out");
        return nullptr;
    }
    return new btCapsuleShape(r, std::max(0.0f, h - 2 * r));
}

void CharacterController::Describe(ClassBuilder<CharacterController>& c) {
    c.Field("center", static_cast<Vec3 CharacterController::*>(&Collider::center))
        .Field("height", &CharacterController::height, FieldRule::AtLeast(0));
    c.Field("radius", &CharacterController::radius, FieldRule::Above(0))
        .Field("stepOffset", &CharacterController::stepOffset);
    c.Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
}

ENGINE_REGISTER_CLASS(CharacterController);

}  // namespace engine
