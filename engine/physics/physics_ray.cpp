#include "engine/physics/physics_ray.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// The fraction along from -> from + d at which the ray enters the sphere, or a negative value.
// The chord's half length comes from the ray's offset at its closest approach,
// not from the difference of two large squares, which loses the small
// spheres of a long ray.
btScalar EnterSphere(const btVector3& from, const btVector3& d, const btVector3& centre, btScalar radius) {
    const btVector3 m = from - centre;
    // Starting inside or on it: no entry.
    if (m.dot(m) <= radius * radius) return -1;
    const btScalar length = d.length();
    const btVector3 u = d / length;
    const btScalar along = m.dot(u);
    if (along >= 0) return -1;  // heading away
    const btVector3 offset = m - u * along;
    const btScalar chord = radius * radius - offset.dot(offset);
    if (chord < 0) return -1;
    return (-along - std::sqrt(chord)) / length;
}

// The same for a box of half extents `half` about the origin; `axis` is the entry face's axis.
btScalar EnterBox(const btVector3& from, const btVector3& d, const btVector3& half, int& axis,
                  btScalar& sign) {
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (std::abs(from[i]) > half[i]) return -1;
            continue;
        }
        const btScalar inv = 1 / d[i];
        btScalar near = (-half[i] - from[i]) * inv, far = (half[i] - from[i]) * inv;
        btScalar faceSign = -1;
        if (near > far) {
            std::swap(near, far);
            faceSign = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, far);
        if (enter > leave) return -1;
    }
    // Inside or on it at the start (enter <= 0), or behind the start.
    return axis >= 0 && enter > 0 ? enter : -1;
}

// The part [enter, leave] of the segment from -> from + d (as fractions of
// it) inside the box lo..hi; false when it misses the box.
bool ClipToBox(const btVector3& from, const btVector3& d, const btVector3& lo, const btVector3& hi,
               btScalar& enter, btScalar& leave) {
    enter = 0;
    leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        const btScalar inv = 1 / d[i];
        btScalar near = (lo[i] - from[i]) * inv, far = (hi[i] - from[i]) * inv;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

// Hands the hits of a test over part of the ray on to the whole ray's
// callback, their fractions turned into fractions of the whole ray.
class PartOfRay final : public btCollisionWorld::RayResultCallback {
public:
    PartOfRay(btCollisionWorld::RayResultCallback& whole, btScalar enter, btScalar leave)
        : m_whole(whole), m_enter(enter), m_span(leave - enter) {
        m_collisionFilterGroup = whole.m_collisionFilterGroup;
        m_collisionFilterMask = whole.m_collisionFilterMask;
        m_flags = whole.m_flags;
        m_closestHitFraction = std::min(btScalar(1), (whole.m_closestHitFraction - enter) / m_span);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        const btScalar part = hit.m_hitFraction;
        hit.m_hitFraction = m_enter + part * m_span;
        if (hit.m_hitFraction > 1 || hit.m_hitFraction >= m_whole.m_closestHitFraction)
            return m_closestHitFraction;
        m_whole.addSingleResult(hit, normalInWorldSpace);
        // A closest-hit callback has moved its limit in; an all-hits one has not.
        m_closestHitFraction = std::min(btScalar(1), (m_whole.m_closestHitFraction - m_enter) / m_span);
        return m_closestHitFraction;
    }

private:
    btCollisionWorld::RayResultCallback& m_whole;
    btScalar m_enter, m_span;
};

class PrimitiveRay final : public btBroadphaseRayCallback {
public:
    PrimitiveRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : m_from(from), m_to(to), m_result(result) {
        m_fromPose.setIdentity();
        m_fromPose.setOrigin(from);
        m_toPose.setIdentity();
        m_toPose.setOrigin(to);
        // The traversal's set-up, as Bullet's own ray callback makes it.
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (m_result.m_closestHitFraction == 0) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!m_result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        switch (shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                Sphere(*object, static_cast<const btSphereShape&>(*shape));
                break;
            case BOX_SHAPE_PROXYTYPE:
                Box(*object, static_cast<const btBoxShape&>(*shape));
                break;
            case TERRAIN_SHAPE_PROXYTYPE:
                Terrain(*object, *shape);
                break;
            default:
                btCollisionWorld::rayTestSingle(m_fromPose, m_toPose, object, shape,
                                                object->getWorldTransform(), m_result);
        }
        return true;
    }

private:
    void Sphere(const btCollisionObject& object, const btSphereShape& sphere) {
        const btVector3 d = m_to - m_from;
        const btVector3& centre = object.getWorldTransform().getOrigin();
        const btScalar t = EnterSphere(m_from, d, centre, sphere.getRadius());
        if (t >= 0) Report(object, t, (m_from + d * t - centre).normalized());
    }

    void Box(const btCollisionObject& object, const btBoxShape& box) {
        const btTransform& pose = object.getWorldTransform();
        const btVector3 from = pose.invXform(m_from);
        const btVector3 d = pose.getBasis().transpose() * (m_to - m_from);
        int axis = -1;
        btScalar sign = 0;
        const btScalar t = EnterBox(from, d, box.getHalfExtentsWithMargin(), axis, sign);
        if (t < 0) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = sign;
        Report(object, t, pose.getBasis() * normal);
    }

    // Bullet walks a height field's cells along the whole ray, far outside
    // the field too: a ray of a kilometre over a field of 3 m cells visits
    // some 300 cells for each one it could hit. Only the part of the ray over
    // the field's bounds (a little larger, for rounding) is tested.
    void Terrain(btCollisionObject& object, const btCollisionShape& field) {
        const btTransform& pose = object.getWorldTransform();
        const btVector3 from = pose.invXform(m_from);
        const btVector3 d = pose.getBasis().transpose() * (m_to - m_from);
        btVector3 lo, hi;
        field.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 slack = (hi - lo) * btScalar(1e-3) + btVector3(1e-3f, 1e-3f, 1e-3f);
        btScalar enter = 0, leave = 1;
        if (!ClipToBox(from, d, lo - slack, hi + slack, enter, leave)) return;
        if (enter >= m_result.m_closestHitFraction || !(leave > enter)) return;
        btTransform partFrom = m_fromPose, partTo = m_toPose;
        partFrom.setOrigin(m_from + (m_to - m_from) * enter);
        partTo.setOrigin(m_from + (m_to - m_from) * leave);
        PartOfRay part(m_result, enter, leave);
        btCollisionWorld::rayTestSingle(partFrom, partTo, &object, &field, pose, part);
    }

    void Report(const btCollisionObject& object, btScalar fraction, const btVector3& worldNormal) {
        if (fraction > 1 || fraction >= m_result.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult hit(&object, nullptr, worldNormal, fraction);
        m_result.addSingleResult(hit, true);
    }

    btVector3 m_from, m_to;
    btTransform m_fromPose, m_toPose;
    btCollisionWorld::RayResultCallback& m_result;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    PrimitiveRay ray(from, to, result);
    world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace engine::physics_detail
