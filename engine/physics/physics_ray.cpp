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
