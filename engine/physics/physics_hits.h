// What the queries and the controller's sweeps share: which objects a query
// may hit, which collider (and triangle) a hit concerns, and the closest-hit
// sweep. Only the physics folder's sources include this.
#pragma once

#include <cstdint>

#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics_detail {

// Decides which objects a query or sweep may hit and turns Bullet's raw results into collider
// hits. HitFilter works in two stages: Accepts judges a whole object from its broadphase proxy,
// and AcceptsCollider judges the one collider that ResolveHit finds, since the colliders of one
// body can differ in layer or trigger setting. ClosestSweep applies both stages during a sweep and
// keeps the nearest hit, which FillHit can write out as a RayHit.
struct HitFilter {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self = nullptr;
    const Transform* ignoreBelow = nullptr;  // colliders on it or below it are passed over
    bool Accepts(const btBroadphaseProxy* proxy) const {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        if (ignoreBelow && Below(*o)) return false;
        return triggers || !IsTriggerObject(o);
    }
    bool AcceptsCollider(const Collider* c) const {
        // Null is refused first, so callers may pass in a hit that resolved to no collider.
        return c && ((1u << c->GetObject().Layer()) & mask) && (triggers || !c->isTrigger) &&
               !(ignoreBelow && c->GetTransform().IsChildOf(*ignoreBelow));
    }

private:
    // Whether the whole object is below the ignored transform: a body's
    // object (so all of its colliders), or a collider's own.
    bool Below(const btCollisionObject& o) const {
        // Stays null for an object of any other kind, which is then not passed over.
        const Transform* owner = nullptr;
        if (o.getUserIndex() == kKindBody)
            owner = &static_cast<const RigidBody*>(o.getUserPointer())->GetTransform();
        else if (o.getUserIndex() == kKindCollider)
            owner = &static_cast<const Collider*>(o.getUserPointer())->GetTransform();
        return owner && owner->IsChildOf(*ignoreBelow);
    }
};

struct ShapeHit {
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;
    int triangle = -1;
    int subMesh = -1;
};

inline ShapeHit ResolveHit(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    ShapeHit h;
    h.object = o;
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        // For a compound, Bullet gives the child's index as the triangle index, so it picks the
        // collider here and triangle stays -1.
        h.collider = ResolveCollider(o, info ? info->m_triangleIndex : -1);
        return h;
    }
    h.collider = static_cast<Collider*>(s->getUserPointer());
    if (h.collider && info) {
        const ColliderState& st = *h.collider->State();
        if (!st.subMeshFirstTriangle.empty() && info->m_shapePart >= 0 &&
            info->m_shapePart < static_cast<int>(st.subMeshFirstTriangle.size())) {
            h.subMesh = st.subMeshOfPart[static_cast<size_t>(info->m_shapePart)];
            // Bullet counts triangles within a part. If part 1 starts at triangle 200, its
            // triangle 5 becomes 205.
            h.triangle = st.subMeshFirstTriangle[info->m_shapePart] + info->m_triangleIndex;
        }
    }
    return h;
}

// Needs a resolved collider: s.collider is dereferenced without a test. Without an attached body,
// the transform is the collider's own.
inline void FillHit(RayHit& hit, const ShapeHit& s, Vec3 point, Vec3 normal, float distance) {
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = s.collider;
    hit.body = s.collider->AttachedBody();
    hit.transform = hit.body ? &hit.body->GetTransform() : &s.collider->GetTransform();
    hit.triangleIndex = s.triangle;
    hit.subMesh = s.subMesh;
    hit.isTrigger = s.collider->isTrigger;
}

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    HitFilter filter;
    btVector3 moveDir{0, 0, 0};  // when set, surfaces facing along the move are passed through
    ShapeHit best;
    btVector3 point, normal;
    explicit ClosestSweep(HitFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ShapeHit h = ResolveHit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving down (0,-1,0), a wall with normal (1,0,0) gives 0 and is skipped, while a floor
        // with normal (0,1,0) gives -1 and counts. Without this, a capsule touching a wall could
        // not slide along it.
        if (!moveDir.isZero() && n.dot(moveDir) > -1e-4f) return m_closestHitFraction;
        // The first accepted hit is taken whatever its fraction; after that only a strictly nearer
        // one replaces it, so a tie keeps the earlier.
        if (r.m_hitFraction >= m_closestHitFraction && best.collider) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        point = r.m_hitPointLocal;
        normal = n;
        return r.m_hitFraction;
    }
};

}  // namespace engine::physics_detail
