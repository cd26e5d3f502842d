/*
 * Builds the Bullet world and drives it through one step. Simulate first brings pending colliders,
 * changed settings and moved transforms into Bullet, then advances it, writes the poses back, and
 * last compares the touching pairs with the previous step's and delivers the changes. The layer
 * matrix is kept in layerMasks, while the broadphase filter reads the copy each proxy carries, so
 * a change of the matrix has to reach both.
 */
#include "engine/physics/physics_world.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;

bool physics_detail::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                          btBroadphaseProxy* p1) const {
    // Each side must accept the other: with layers 3 and 5 the groups are 8 and 32, so the first
    // mask needs the bit worth 32 and the second the bit worth 8.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !(physics_detail::IsFixed(*o0) && physics_detail::IsFixed(*o1));
}

// ---------------------------------------------------------------- set-up

PhysicsWorld::Impl::Impl(Runtime& owner, const Vec3& worldGravity) : runtime(owner), gravity(worldGravity) {
    compoundFirst.scratch = compoundSecond.scratch = &compoundScratch;
    compoundSecond.compoundSecond = true;
    physics_detail::CompoundAlgorithm::Install(dispatcher, config, compoundFirst, compoundSecond);
    layerMasks.fill(kAllLayers);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // With this off, Bullet's step refreshes the bounding boxes of active objects only, so
    // anything else that is moved needs its box updated explicitly.
    world.setForceUpdateAllAabbs(false);
    pairs.reserve(1024);
    gathered.reserve(1024);
    scratch.reserve(1024);
    keys.reserve(1024);
    lastKeys.reserve(1024);
    order.reserve(1024);
    events.reserve(1024);
    colliders.reserve(1024);
    pending.reserve(256);
    rejoining.reserve(64);
    bodies.reserve(1024);
    tiltedInertia.reserve(64);
    moved.reserve(1024);
    queryObject.setCollisionShape(&querySphere);
    triggerTest.out = &gathered;
    world.setInternalTickCallback(&Impl::PreTick, this, true);
}

void PhysicsWorld::Impl::PreTick(btDynamicsWorld* w, btScalar) {
    auto* impl = static_cast<Impl*>(w->getWorldUserInfo());
    for (RigidBody* b : impl->tiltedInertia) {
        btRigidBody& rb = *b->State()->rb;
        const btMatrix3x3 r = physics_detail::InertiaAxes(rb, b->InertiaTensorRotation());
        // Turns the diagonal into world axes as R * D * R^T: with r a quarter turn about z, an
        // inverse diagonal of (1, 2, 3) becomes (2, 1, 3). Bullet gives out only a const reference
        // to the result, hence the cast.
        const btMatrix3x3 inv = r.scaled(rb.getInvInertiaDiagLocal()) * r.transpose();
        const_cast<btMatrix3x3&>(rb.getInvInertiaTensorWorld()) = inv;
    }
}

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : m_runtime(runtime), m_impl(std::make_unique<Impl>(runtime, m_gravity)) {
    m_impl->world.setGravity(ToBt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the service must not touch it any more.
    for (Collider* c : m_impl->colliders) {
        ColliderState& st = *c->State();
        if (st.object) m_impl->world.removeCollisionObject(st.object.get());
        st.object.reset();
        st.body = nullptr;
        st.inWorld = false;
    }
    for (RigidBody* b : m_impl->bodies) {
        BodyState& st = *b->State();
        // The Bullet body itself stays with the component; clearing inWorld is what makes
        // RigidBody's methods treat it as absent.
        if (st.inWorld) m_impl->world.removeRigidBody(st.rb.get());
        st.inWorld = false;
        st.colliders.clear();
        st.ownColliders.clear();
        while (st.compound && st.compound->getNumChildShapes()) st.compound->removeChildShapeByIndex(0);
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::NativeWorld() {
    return m_impl->world;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    if (!Finite(g)) {
        m_runtime.GetLog().Warning("PhysicsWorld: gravity must be finite; kept the old value");
        return;
    }
    m_gravity = g;
    m_impl->world.setGravity(ToBt(g));
    // Bullet's own setGravity passes the value on to active bodies only, so sleeping ones get it
    // here. They are then woken, as a body at rest on a floor may have to fall another way.
    for (RigidBody* b : m_impl->bodies) {
        BodyState& st = *b->State();
        if (b->useGravity) st.rb->setGravity(ToBt(g));
        st.rb->activate();
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        m_runtime.GetLog().Warning("PhysicsWorld: layer out of range 0..31 in SetLayerCollision");
        return;
    }
    auto& m = m_impl->layerMasks;
    if (collide) {
        // Both rows change so that the matrix stays symmetric, which lets LayersCollide read just
        // one.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    auto refresh = [&](btCollisionObject* o, int layer) {
        if (layer != a && layer != b) return;
        if (btBroadphaseProxy* p = o->getBroadphaseHandle()) {
            p->m_collisionFilterMask = static_cast<int>(m[layer]);
            m_impl->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &m_impl->dispatcher);
        }
    };
    for (Collider* c : m_impl->colliders)
        if (c->State()->object) refresh(c->State()->object.get(), c->State()->layer);
    for (RigidBody* r : m_impl->bodies)
        if (r->State()->inWorld) refresh(r->State()->rb.get(), r->State()->layer);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m_impl->layerMasks[a] >> b) & 1u;
}

// ---------------------------------------------------------------- components

void PhysicsWorld::AddCollider(Collider& c) {
    m_impl->AddCollider(c);
}

void PhysicsWorld::Flush() {
    m_impl->Flush();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    m_impl->RemoveCollider(c);
}

void PhysicsWorld::AddBody(RigidBody& b) {
    m_impl->AddBody(b);
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    m_impl->RemoveBody(b);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Simulate(float dt) {
    // The negated comparison refuses NaN along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Impl& impl = *m_impl;
    impl.Flush();
    impl.lastDt = dt;
    impl.SyncBodies(dt);
    impl.SyncColliders();
    impl.PrepareBodies(dt);
    // With a maximum of 0 substeps Bullet takes one step of exactly dt and carries no leftover
    // time over, so PreTick runs once per call.
    impl.world.stepSimulation(dt, 0, dt);
    // Poses reach the transforms before contacts are delivered, so callbacks see where the bodies
    // ended up.
    impl.WriteBackBodies();
    impl.GatherContacts();
    impl.QueueContactChanges();
    impl.DeliverQueuedContacts();
}

}  // namespace engine
