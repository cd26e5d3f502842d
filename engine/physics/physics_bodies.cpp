// Rigid bodies: building them from their colliders and fields, keeping them
// in step with their transforms, and writing the simulation back.
#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;

namespace {

float DampingFor(float drag, float dt) {
    // Bullet scales velocity by (1 - d)^dt each step; match v / (1 + drag dt).
    if (!(drag > 0) || !(dt > 0)) return 0;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Sweep callback that skips the moving body itself and volumes without a response (triggers).
struct SweepIgnoringSelf : btCollisionWorld::ClosestConvexResultCallback {
    SweepIgnoringSelf(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == m_self || !o->hasContactResponse()) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* m_self;
};

// Continuous collision for a body flagged for it: sweeps its one convex shape
// along this step's motion and, when it would pass into something, slows the
// motion into that surface so the body arrives at the contact instead of
// sinking into it.
void ClampFastMotion(btDiscreteDynamicsWorld& world, RigidBody& b, float dt) {
    BodyState& st = *b.State();
    btRigidBody& rb = *st.rb;
    if (!b.continuousCollision || b.isKinematic || !st.compound || st.compound->getNumChildShapes() != 1)
        return;
    btCollisionShape* shape = st.compound->getChildShape(0);
    if (!shape->isConvex() || !rb.getBroadphaseHandle()) return;
    const btVector3 gravityStep =
        (rb.getFlags() & BT_DISABLE_WORLD_GRAVITY) ? btVector3(0, 0, 0) : rb.getGravity() * dt;
    const btVector3 v = rb.getLinearVelocity() + gravityStep;
    const btVector3 motion = v * dt;
    if (motion.length2() < 1e-6f) return;
    const btTransform from = rb.getWorldTransform() * st.compound->getChildTransform(0);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    SweepIgnoringSelf hit(&rb, from.getOrigin(), to.getOrigin());
    hit.m_collisionFilterGroup = rb.getBroadphaseHandle()->m_collisionFilterGroup;
    hit.m_collisionFilterMask = rb.getBroadphaseHandle()->m_collisionFilterMask;
    world.convexSweepTest(static_cast<btConvexShape*>(shape), from, to, hit, 0.0f);
    if (!hit.hasHit()) return;
    const btVector3 n = hit.m_hitNormalWorld;
    const float into = v.dot(n);
    if (into >= 0) return;
    // Keep the motion along the surface; cut the motion into it to what reaches the contact.
    const btVector3 clamped = v - n * (into * (1.0f - hit.m_closestHitFraction));
    rb.setLinearVelocity(clamped - gravityStep);
}

// The settings that need no rebuild: damping, gravity, constraints and sleep.
void ApplySoftSettings(RigidBody& b, BodyState& st, Vec3 gravity, float dt) {
    btRigidBody& rb = *st.rb;
    auto& ap = st.applied;
    if (ap.drag != b.drag || ap.angularDrag != b.angularDrag || ap.dt != dt) {
        rb.setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
        ap.drag = b.drag;
        ap.angularDrag = b.angularDrag;
        ap.dt = dt;
    }
    if (ap.useGravity != b.useGravity || !ap.valid) {
        int flags = rb.getFlags();
        if (b.useGravity) {
            rb.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(ToBt(gravity));
        } else {
            rb.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        ap.useGravity = b.useGravity;
        rb.activate();
    }
    if (ap.constraints != b.constraints) {
        const uint32_t k = b.constraints;
        rb.setLinearFactor(physics_detail::LinearFactor(k));
        rb.setAngularFactor(physics_detail::AngularFactor(k));
        // A frozen axis stops: what moved along it before the freeze stays put.
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        ap.constraints = k;
    }
    if (ap.sleep != b.sleepThreshold) {
        const float s = std::max(0.0f, b.sleepThreshold);
        rb.setSleepingThresholds(s, s * 1.25f);
        ap.sleep = b.sleepThreshold;
    }
    ap.valid = true;
}

// The body's shape: its one collider's own shape when that sits at the body's
// origin, otherwise a compound of all its colliders at their poses.
btCollisionShape& BuildBodyShape(RigidBody& b, BodyState& st) {
    btCompoundShape& compound = *st.compound;
    while (compound.getNumChildShapes()) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    if (st.colliders.size() == 1 && &st.colliders[0]->GetObject() == &b.GetObject() &&
        st.colliders[0]->center == Vec3(0) &&
        st.colliders[0]->State()->shapeOffset == btTransform::getIdentity()) {
        ColliderState& cs = *st.colliders[0]->State();
        cs.childIndex = -1;
        cs.local = btTransform::getIdentity();
        return *cs.shape;
    }
    const btTransform bodyPose = physics_detail::PoseOf(b.GetTransform());
    for (size_t i = 0; i < st.colliders.size(); ++i) {
        Collider& c = *st.colliders[i];
        ColliderState& cs = *c.State();
        cs.local = bodyPose.inverse() * physics_detail::ColliderWorldPose(c, cs);
        cs.childIndex = static_cast<int>(i);
        compound.addChildShape(cs.local, cs.shape.get());
    }
    return compound;
}

void ApplyMass(RigidBody& b, BodyState& st, btCollisionShape& shape, Log& log) {
    btRigidBody& rb = *st.rb;
    float mass = b.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!st.massWarned)
            log.Warning("RigidBody on '" + b.GetObject().Name() + "': mass must be above 0; using 0.0001");
        st.massWarned = true;
        mass = 0.0001f;
    }
    if (b.isKinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        st.motion.pose = rb.getWorldTransform();
    } else {
        btVector3 inertia(1, 1, 1);
        if (st.colliders.empty())
            inertia *= 0.1f * mass;
        else
            shape.calculateLocalInertia(mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(mass, inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
}

}  // namespace

void PhysicsWorld::Impl::RebuildBody(RigidBody& b) {
    BodyState& st = *b.State();
    btRigidBody& rb = *st.rb;
    if (st.inWorld) world.removeRigidBody(&rb);
    st.inWorld = false;
    btCollisionShape& shape = BuildBodyShape(b, st);
    st.ownColliders.clear();
    for (Collider* c : st.colliders)
        if (&c->GetObject() == &b.GetObject()) st.ownColliders.push_back(c->State());
    rb.setCollisionShape(&shape);
    ApplyMass(b, st, shape, runtime.GetLog());
    st.applied.mass = b.mass;
    st.applied.kinematic = b.isKinematic;
    st.applied.valid = false;
    st.applied.constraints = ~0u;
    st.applied.sleep = -1;
    ApplySoftSettings(b, st, gravity, lastDt);
    st.layer = b.GetObject().Layer();
    world.addRigidBody(&rb, physics_detail::GroupOf(st.layer), static_cast<int>(layerMasks[st.layer]));
    st.inWorld = true;
}

void PhysicsWorld::Impl::AddBody(RigidBody& b) {
    Flush();
    BodyState& st = *b.State();
    if (!st.rb) {
        st.compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(1, &st.motion, st.compound.get(), btVector3(1, 1, 1));
        st.rb = std::make_unique<btRigidBody>(info);
        st.rb->setUserPointer(&b);
        st.rb->setUserIndex(physics_detail::kKindBody);
    }
    if (st.inWorld) return;
    Transform& t = b.GetTransform();
    const btTransform pose = physics_detail::PoseOf(t);
    st.rb->setWorldTransform(pose);
    st.rb->setInterpolationWorldTransform(pose);
    st.motion.pose = pose;
    st.rb->setLinearVelocity(btVector3(0, 0, 0));
    st.rb->setAngularVelocity(btVector3(0, 0, 0));
    st.poseVersion = t.PoseVersion();
    st.applied = {};
    st.pushes.Clear();
    st.inWorld = true;  // so that the colliders below find it
    ++bodySetVersion;
    bodies.push_back(&b);
    // Colliders whose nearest body this now is move over to it.
    for (Collider* c : colliders) {
        ColliderState& cs = *c->State();
        if (cs.attachedBody == &b || NearestBody(*c) != &b) continue;
        UnbindCollider(*c);
        if (c->isTrigger || cs.isController || c->StaticOnly()) {
            BindCollider(*c);
        } else {
            cs.body = &b;
            cs.attachedBody = &b;
            st.colliders.push_back(c);
        }
    }
    st.inWorld = false;  // RebuildBody adds it
    RebuildBody(b);
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& b) {
    BodyState& st = *b.State();
    if (!st.inWorld) return;
    world.removeRigidBody(st.rb.get());
    st.inWorld = false;
    st.pushes.Clear();
    ++bodySetVersion;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
    while (st.compound->getNumChildShapes()) st.compound->removeChildShapeByIndex(0);
    st.rb->setCollisionShape(st.compound.get());
    std::vector<Collider*> owned;
    owned.swap(st.colliders);
    st.ownColliders.clear();
    for (Collider* c : owned) {
        c->State()->body = nullptr;
        c->State()->childIndex = -1;
    }
    // Its colliders and the triggers that moved with it find their new place.
    for (Collider* c : colliders) {
        ColliderState& cs = *c->State();
        const bool wasOwned = std::find(owned.begin(), owned.end(), c) != owned.end();
        if (!wasOwned && cs.attachedBody != &b) continue;
        UnbindCollider(*c);
        BindCollider(*c);
    }
}

void PhysicsWorld::Impl::SyncBodies(float dt) {
    for (RigidBody* b : bodies) SyncBody(*b, dt);
}

void PhysicsWorld::Impl::SyncBody(RigidBody& b, float dt) {
    BodyState& st = *b.State();
    btRigidBody& rb = *st.rb;
    if (st.applied.mass != b.mass || st.applied.kinematic != b.isKinematic)
        RebuildBody(b);
    else
        ApplySoftSettings(b, st, gravity, dt);
    const int layer = b.GetObject().Layer();
    if (layer != st.layer) {
        st.layer = layer;
        physics_detail::MoveProxyToLayer(rb, layer, layerMasks[layer], broadphase, dispatcher);
    }
    Transform& t = b.GetTransform();
    if (t.PoseVersion() != st.poseVersion) {
        const btTransform pose = physics_detail::PoseOf(t);
        st.poseVersion = t.PoseVersion();
        st.motion.pose = pose;
        if (!b.isKinematic) {
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            rb.activate();
        }
    }
    // Pushes last, so that they act on the body as this step has it.
    if (st.pushes.any && b.isKinematic)
        st.pushes.Clear();
    else if (st.pushes.any)
        st.pushes.ApplyTo(rb, physics_detail::InertiaAxes(rb, b.InertiaTensorRotation()));
    st.motion.velocityBefore = rb.getLinearVelocity();
}

void PhysicsWorld::Impl::PrepareBodies(float dt) {
    tiltedInertia.clear();
    for (RigidBody* b : bodies) {
        if (b->continuousCollision) ClampFastMotion(world, *b, dt);
        if (!b->isKinematic && b->InertiaTensorRotation() != Quat(1, 0, 0, 0)) tiltedInertia.push_back(b);
    }
}

void PhysicsWorld::Impl::WriteBackBodies() {
    // The poses are read and normalised first, all of them, and stored after:
    // each body's chain of square roots and divisions then overlaps the next
    // body's, which a single loop through the transform's setters does not.
    moved.clear();
    for (RigidBody* b : bodies) {
        BodyState& st = *b->State();
        btRigidBody& rb = *st.rb;
        if (b->isKinematic || !rb.isActive()) continue;
        const btVector3 w = rb.getAngularVelocity();
        const float maxW = std::max(0.0f, b->maxAngularVelocity);
        if (w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& pose = rb.getWorldTransform();
        st.motion.pose = pose;
        const Quat q = FromBt(pose.getRotation());
        moved.push_back({b, FromBt(pose.getOrigin()), q, glm::normalize(glm::normalize(q))});
    }
    for (MovedBody& m : moved) {
        Transform& t = m.body->GetTransform();
        BodyState& st = *m.body->State();
        if (!t.Parent() && Finite(m.position) && Finite(m.unit)) {
            st.poseVersion = t.SetFreshRootPose(m.position, m.unit);
        } else {
            t.SetPositionAndRotation(m.position, m.rotation);
            st.poseVersion = t.FreshPoseVersion();
        }
        for (ColliderState* cs : st.ownColliders) cs->poseVersion = st.poseVersion;
    }
}

}  // namespace engine
