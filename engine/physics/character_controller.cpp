/*
 * Gives the character capsule its size, its Bullet shape and its entry points, while the sweep
 * itself runs in PhysicsWorld::MoveController. Setters write a field and then call Refresh, which
 * takes a collider that is in the world out and adds it again. SetHeightAndCenter instead resizes
 * the live Bullet shape. Both BuildShape and that in-place path get their dimensions from SizeAt,
 * so a rebuilt capsule and a resized one agree.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

// The capsule's radius and the height of its middle part, at the given scale.
struct CapsuleSize {
    float radius, middle;
};
// Height counts both round caps, so the middle is what remains after two radii. At scale 1, radius
// 0.5 and height 2 give a middle of 1; height 0.8 would give -0.2 and is held at 0, which leaves a
// sphere of radius 0.5.
CapsuleSize SizeAt(float radius, float height, Vec3 scale) {
    const Vec3 s = glm::abs(scale);
    const float r = radius * std::max(s.x, s.z);
    return {r, std::max(0.0f, height * s.y - 2 * r)};
}

}  // namespace

uint32_t CharacterController::Move(Vec3 displacement) {
    return GetRuntime().GetService<PhysicsWorld>().MoveController(*this, displacement);
}

void CharacterController::SetHeight(float h) {
    // The negated comparison also turns away NaN, and the old height stays in place.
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
    // Both values are checked before either is stored, so a bad centre cannot leave a new height
    // behind.
    if (!(h >= 0) || !std::isfinite(h) || !Finite(c)) {
        GetRuntime().GetLog().Warning("CharacterController on '" + GetObject().Name() +
                                      "': height must be 0 or more and the centre finite");
        return;
    }
    height = h;
    center = c;
    physics_detail::ColliderState& st = *State();
    if (!st.inWorld || !st.object || !st.shape) return;  // it reads the fields when it joins
    const CapsuleSize size = SizeAt(radius, h, GetTransform().WorldScale());
    auto& capsule = static_cast<btCapsuleShape&>(*st.shape);
    // Bullet keeps the radius in x and z and half of the middle part in y, hence the 0.5.
    capsule.setImplicitShapeDimensions(btVector3(size.radius, size.middle * 0.5f, size.radius));
    // A new centre shifts the object's pose, and the broadphase still holds the old box until
    // updateSingleAabb runs, so the pose has to be set first.
    st.object->setWorldTransform(physics_detail::ColliderWorldPose(*this, st));
    GetRuntime().GetService<PhysicsWorld>().NativeWorld().updateSingleAabb(st.object.get());
}

btCollisionShape* CharacterController::BuildShape(Vec3 scale, physics_detail::ColliderState&, Log& log) {
    const CapsuleSize size = SizeAt(radius, height, scale);
    // Height needs its own test: in SizeAt, std::max(0, NaN) yields 0 and would hide a NaN height.
    if (!(size.radius > 0) || !std::isfinite(size.radius) || !std::isfinite(height * std::abs(scale.y))) {
        log.Error("CharacterController on '" + GetObject().Name() + "': radius must be above 0; left out");
        return nullptr;
    }
    return new btCapsuleShape(size.radius, size.middle);
}

void CharacterController::Describe(ClassBuilder<CharacterController>& c) {
    // The cast makes the inherited member pointer one of this class, like those of the other
    // fields.
    c.Field("center", static_cast<Vec3 CharacterController::*>(&Collider::center))
        .Field("height", &CharacterController::height, FieldRule::AtLeast(0));
    c.Field("radius", &CharacterController::radius, FieldRule::Above(0))
        .Field("stepOffset", &CharacterController::stepOffset);
    c.Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
}

ENGINE_REGISTER_CLASS(CharacterController);

}  // namespace engine
