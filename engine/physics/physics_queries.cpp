// Queries: ray casts, the sphere cast and the sphere overlap.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/physics/physics_hits.h"
#include "engine/physics/physics_ray.h"

namespace engine {

using physics_detail::ClosestSweep;
using physics_detail::HitFilter;
using physics_detail::ShapeHit;

namespace {

// Answers ray, sphere-sweep and overlap questions about the physics world. Each query calls Flush
// first, checks its input and runs a Bullet test with a callback that holds a HitFilter; the casts
// also cap their distance. The nearest-hit ray resolves its final collider after the test, while
// the all-hits and overlap callbacks fill the caller's vector as results arrive. The sphere cast
// and the overlap share one query sphere in m_impl, so each sets the radius before its test.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    HitFilter filter;
    ShapeHit best;
    btCollisionWorld::LocalShapeInfo info{};
    bool hasInfo = false;
    btVector3 normal;
    explicit ClosestRay(HitFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // A plain object passed the layer and trigger test on its proxy; only
        // the children of a body's compound need their own test.
        if (r.m_collisionObject->getCollisionShape()->isCompound()) {
            ShapeHit h = physics_detail::ResolveHit(r.m_collisionObject, r.m_localShapeInfo);
            // Returning the fraction unchanged drops this child but keeps the ray at its present
            // length, so what lies behind it can still be hit.
            if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
        }
        // No distance is compared here: the ray tests hand on only hits nearer than the fraction
        // stored so far, so the last one accepted is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Set anew for each accepted hit, so that a nearer hit without shape info is not resolved
        // with the info of a farther one.
        hasInfo = r.m_localShapeInfo != nullptr;
        // Copied because Bullet's info lives only for the duration of this call, and RayCast reads
        // it after the test.
        if (hasInfo) info = *r.m_localShapeInfo;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Adds one RayHit for each accepted result, in the order the test visits them. Nothing is merged,
// so a collider can appear more than once. The from, to and length given here must be those of the
// ray tested, as points and distances are computed from them.
struct AllRay final : btCollisionWorld::RayResultCallback {
    HitFilter filter;
    std::vector<RayHit>& out;
    btVector3 from, to;
    float length;
    AllRay(HitFilter f, std::vector<RayHit>& o, btVector3 a, btVector3 b, float len)
        : filter(f), out(o), from(a), to(b), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ShapeHit h = physics_detail::ResolveHit(r.m_collisionObject, r.m_localShapeInfo);
        if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RayHit hit;
        physics_detail::FillHit(hit, h, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n),
                                r.m_hitFraction * length);
        out.push_back(hit);
        // The limit is never moved in, so a near surface does not hide those behind it.
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    HitFilter filter;
    const btCollisionObject* query;
    std::vector<Collider*>& out;
    OverlapCollector(HitFilter f, const btCollisionObject* q, std::vector<Collider*>& o)
        : filter(f), query(q), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points where the shapes are close but still apart; a positive
        // distance marks those, and they are no overlap.
        if (cp.getDistance() > 0) return 0;
        // The query object can be on either side of the pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        // Read from the wrapper's shape rather than the object's, so that a child of a compound
        // leads to its own collider.
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!filter.AcceptsCollider(c)) return 0;
        // One collider can give several contact points but is listed once.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};

bool ValidQuery(Log& log, const char* what, Vec3 origin, Vec3 direction, float maxDistance,
                bool needsDirection) {
    // An infinite maxDistance is let through, since the casts cap it with kMaxQueryDistance; only
    // NaN is refused.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        log.Warning(std::string("PhysicsWorld::") + what +
                    ": non-finite origin, direction or distance; no hit");
        return false;
    }
    // The squared length is compared, so directions shorter than 1e-6 count as zero and are never
    // normalized.
    if (needsDirection && glm::dot(direction, direction) < 1e-12f) {
        log.Warning(std::string("PhysicsWorld::") + what + ": zero-length direction; no hit");
        return false;
    }
    if (maxDistance < 0) {
        log.Warning(std::string("PhysicsWorld::") + what + ": negative distance; no hit");
        return false;
    }
    return true;
}

// The project setting matters only for UseProjectSetting; otherwise triggers are hit for Collide
// alone.
bool TriggersFor(TriggerQuery q, bool setting) {
    return q == TriggerQuery::UseProjectSetting ? setting : q == TriggerQuery::Collide;
}

constexpr float kReachSlack = 1e-4f;  // metres

}  // namespace

// Returns false and leaves hit untouched when nothing is found or the input is refused.
bool PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, uint32_t layerMask,
                           TriggerQuery triggers, const Transform* ignoreBelow) {
    Flush();
    if (!ValidQuery(m_runtime.GetLog(), "RayCast", origin, direction, maxDistance, true)) return false;
    const float limit = std::min(maxDistance, kMaxQueryDistance);
    // Tested before the slack is added, which would otherwise turn a distance of 0 into a ray 0.1
    // mm long.
    if (limit <= 0) return false;
    // A surface at exactly the maximum distance counts as a hit.
    const float length = limit + kReachSlack;
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries), nullptr, ignoreBelow});
    physics_detail::RayTest(m_impl->world, from, to, cb);
    if (!cb.m_collisionObject) return false;
    // Resolved once for the final hit, not for every nearer candidate along the way.
    cb.best = physics_detail::ResolveHit(cb.m_collisionObject, cb.hasInfo ? &cb.info : nullptr);
    if (!cb.best.collider) return false;
    // The fraction is of the lengthened ray, so it is multiplied by length, not limit. With a
    // limit of 10, a fraction of 0.5 gives 5.00005, and a reported distance can pass maxDistance
    // by up to the slack.
    physics_detail::FillHit(hit, cb.best, FromBt(from.lerp(to, cb.m_closestHitFraction)),
                            FromBt(cb.normal.normalized()), cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::RayCastAll(Vec3 origin, Vec3 direction, std::vector<RayHit>& hits, float maxDistance,
                             uint32_t layerMask, TriggerQuery triggers, const Transform* ignoreBelow) {
    Flush();
    // Cleared before the checks, so a refused query leaves an empty list rather than old hits.
    hits.clear();
    if (!ValidQuery(m_runtime.GetLog(), "RayCastAll", origin, direction, maxDistance, true)) return 0;
    const float limit = std::min(maxDistance, kMaxQueryDistance);
    if (limit <= 0) return 0;
    const float length = limit + kReachSlack;
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRay cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries), nullptr, ignoreBelow}, hits,
              from, to, length);
    physics_detail::RayTest(m_impl->world, from, to, cb);
    // The callback's order follows the traversal, not the distance. Hits at equal distances come
    // in no set order.
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance,
                              uint32_t layerMask, TriggerQuery triggers, const Transform* ignoreBelow) {
    Flush();
    Log& log = m_runtime.GetLog();
    if (!ValidQuery(log, "SphereCast", origin, direction, maxDistance, true)) return false;
    // Written as a negation so that NaN fails too.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log.Warning("PhysicsWorld::SphereCast: radius must be 0 or more; no hit");
        return false;
    }
    // A sphere of no size is a ray, and RayCast repeats the checks on the same input.
    if (radius == 0) return RayCast(origin, direction, hit, maxDistance, layerMask, triggers, ignoreBelow);
    const float limit = std::min(maxDistance, kMaxQueryDistance);
    if (limit <= 0) return false;
    // A surface at exactly the maximum distance counts as a hit.
    const float length = limit + kReachSlack;
    const Vec3 dir = glm::normalize(direction);
    btSphereShape& sphere = m_impl->querySphere;
    sphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // moveDir is left at zero, which turns off the sweep's test of which way a surface faces.
    ClosestSweep cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries), nullptr, ignoreBelow});
    m_impl->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.best.collider) return false;
    // The distance is how far the centre travels, not how far the contact point is. A sphere of
    // radius 0.5 sent straight at a wall 3 m away reports about 2.5, with the point on the wall.
    physics_detail::FillHit(hit, cb.best, FromBt(cb.point), FromBt(cb.normal.normalized()),
                            cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, uint32_t layerMask,
                                TriggerQuery triggers) {
    Flush();
    found.clear();
    Log& log = m_runtime.GetLog();
    // Only the centre needs checking, so harmless values stand in for the direction and distance.
    if (!ValidQuery(log, "OverlapSphere", center, Vec3(0), 0, false)) return 0;
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log.Warning("PhysicsWorld::OverlapSphere: radius must be 0 or more; nothing found");
        return 0;
    }
    // A radius of 0 is allowed and becomes a tiny sphere, in effect a point test.
    m_impl->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    m_impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    // ignoreBelow stays null, so no part of the hierarchy is passed over here.
    OverlapCollector cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries)}, &m_impl->queryObject,
                        found);
    m_impl->world.contactTest(&m_impl->queryObject, cb);
    return static_cast<int>(found.size());
}

}  // namespace engine
