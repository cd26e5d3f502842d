// Bullet-side state of the physics components and the world. Only the
// physics folder's sources include this (and through it, Bullet).
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/physics/body_pushes.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class RigidBody;

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

namespace physics_detail {

// What a collision object's user index says its user pointer is.
enum ObjectKind { kKindCollider = 1, kKindBody = 2 };
// A collision object's second user index: whether it is a character
// controller's capsule (which reports its hits from its moves, not as contacts).
enum ObjectRole { kRoleController = 1 };

// A collider's shape carries the collider's id in its two user indices, so
// that the contact walk need not visit the collider to order its pairs.
inline void TagShape(btCollisionShape& shape, Collider& c, ObjectId id) {
    shape.setUserPointer(&c);
    shape.setUserIndex(static_cast<int>(id.index));
    shape.setUserIndex2(static_cast<int>(id.generation));
}
inline ObjectId IdOfShape(const btCollisionShape& shape) {
    return {static_cast<uint32_t>(shape.getUserIndex()), static_cast<uint32_t>(shape.getUserIndex2())};
}

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    // Extra storage some shapes point into.
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btVector3> points;
    std::vector<int> indices;
    std::vector<float> heights;
    // Per Bullet part of a concave mesh: its first triangle in the whole list, and its sub-mesh.
    std::vector<int> subMeshFirstTriangle;
    std::vector<int> subMeshOfPart;
    btTransform shapeOffset = btTransform::getIdentity();  // extra offset a shape needs (height fields)

    std::unique_ptr<btCollisionObject> object;  // when standalone (static, trigger or controller)
    RigidBody* body = nullptr;                  // when part of a body's shape
    RigidBody* attachedBody = nullptr;          // nearest body, also for triggers
    // The nearest body as last looked up, kept while neither the transform's
    // chain of ancestors nor the world's set of bodies has changed.
    RigidBody* nearestBody = nullptr;
    uint64_t nearestHierarchyVersion = ~0ull;
    uint64_t nearestBodySetVersion = ~0ull;
    int childIndex = -1;
    btTransform local = btTransform::getIdentity();  // pose in the body's frame when attached
    uint64_t poseVersion = ~0ull;
    Vec3 builtScale{1};
    int layer = 0;
    bool inWorld = false;
    bool pending = false;
    bool isController = false;
};

struct MotionState final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    btVector3 velocityBefore{0, 0, 0};  // linear velocity before the step, for collision reports
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

struct Applied {
    float mass = -1, drag = -1, angularDrag = -1, sleep = -1, dt = -1;
    bool useGravity = false, kinematic = false;
    uint32_t constraints = ~0u;
    bool valid = false;
};

struct BodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    MotionState motion;
    std::vector<Collider*> colliders;
    std::vector<ColliderState*> ownColliders;  // those on the body's own object, whose pose is the body's
    Applied applied;
    Pushes pushes;  // given since the last step
    uint64_t poseVersion = ~0ull;
    int layer = 0;
    bool inWorld = false;
    bool massWarned = false;
};

// What a body's constraints (BodyConstraints flags) leave of each axis of
// its motion: 0 where frozen, 1 where free.
inline btVector3 LinearFactor(uint32_t k) {
    return btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                     k & kFreezePositionZ ? 0 : 1);
}
inline btVector3 AngularFactor(uint32_t k) {
    return btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                     k & kFreezeRotationZ ? 0 : 1);
}

// The world directions of a body's principal axes of inertia, turned from the
// body's own axes by `tilt`.
inline btMatrix3x3 InertiaAxes(const btRigidBody& rb, Quat tilt) {
    return rb.getWorldTransform().getBasis() * btMatrix3x3(ToBt(tilt));
}

}  // namespace physics_detail
}  // namespace engine
