// Plain value types shared by the physics service and its components: force
// modes, movement constraints, layer masks, bounds, ray hits and the record
// a collision callback receives. Pointers in results are valid for the call
// that produced them (a query's caller or a callback); keep a Ref to hold on.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/types.h"

namespace engine {

class Collider;
class RigidBody;
class Transform;

// How a force-like vector is applied to a body.
//   Force: newtons over the next physics step (mass matters);
//   Acceleration: metres per second squared over the next step (mass ignored);
//   Impulse: newton-seconds at once (mass matters);
//   VelocityChange: metres per second at once (mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Movement constraints of a body (bit flags, combinable).
enum BodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Layer 2 is skipped by default queries: objects that should never stop a ray live there.
inline constexpr int kIgnoreRayCastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t kDefaultQueryLayers = ~(1u << kIgnoreRayCastLayer);

// Whether a query reports trigger colliders.
enum class TriggerQuery { UseProjectSetting, Ignore, Collide };

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
};

struct RayHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    // The owning body's transform when the collider belongs to a body, else the collider's own.
    Transform* transform = nullptr;
    RigidBody* body = nullptr;
    int triangleIndex = -1;  // into the mesh's whole triangle list; -1 when not a triangle mesh
    int subMesh = -1;
    bool isTrigger = false;
};

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // points from the other collider towards the receiver
    float separation = 0;
};

// What CollisionStart / CollisionEnd receive, seen from the receiving object.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    RigidBody* body = nullptr;         // the other collider's body (may be empty)
    Transform* transform = nullptr;    // the other's body transform, else its collider's
    Collider* thisCollider = nullptr;  // the receiver's own collider of the pair
    // Receiver's velocity minus the other's, taken before the step in which
    // they met (an end reports the same).
    Vec3 relativeVelocity{0};
    // Where they touch at the start; an end, with the two apart, has none.
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;

    float RelativeSpeed() const { return glm::length(relativeVelocity); }
};

}  // namespace engine
