#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;

namespace {

// Pure static objects never need a pair with each other; layers decide the rest.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const bool static0 = o0->isStaticObject() && !o0->isKinematicObject();
        const bool static1 = o1->isStaticObject() && !o1->isKinematicObject();
        return !(static0 && static1);
    }
};

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}

// Which collider a contact or hit on `o` concerns; `child` is the compound child index, if any.
Collider* ResolveCollider(const btCollisionObject* o, int child) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s) return nullptr;
    if (s->isCompound()) {
        const auto* c = static_cast<const btCompoundShape*>(s);
        if (child < 0 || child >= c->getNumChildShapes()) return nullptr;
        s = c->getChildShape(child);
    }
    return static_cast<Collider*>(s->getUserPointer());
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    std::array<uint32_t, 32> layerMasks;
    std::vector<Collider*> colliders;
    std::vector<Collider*> pending;
    std::vector<RigidBody*> bodies;
    float lastDt = 0.02f;

    struct Pair {
        ObjectId ida, idb;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        Vec3 relativeVelocity{0};                // a's minus b's
        std::array<ContactPoint, 4> contacts{};  // normals towards a
        int contactCount = 0;
    };
    enum class EventKind { Enter, Stay, Leave, Start, End };
    struct Event {
        EventKind kind;
        Pair pair;
    };
    std::vector<Pair> pairs, scratch;
    std::vector<Event> events;

    // Collects overlapping collider pairs of a trigger's object pair into scratch.
    struct TriggerTest final : btCollisionWorld::ContactResultCallback {
        std::vector<Pair>* out = nullptr;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override;
    } triggerTest;

    btSphereShape querySphere{1};
    btCollisionObject queryObject;

    Impl() {
        layerMasks.fill(kAllLayers);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        pairs.reserve(1024);
        scratch.reserve(1024);
        events.reserve(1024);
        colliders.reserve(1024);
        pending.reserve(256);
        bodies.reserve(1024);
        queryObject.setCollisionShape(&querySphere);
        triggerTest.out = &scratch;
        world.setInternalTickCallback(&Impl::PreTick, this, true);
    }

    // Bullet keeps inertia diagonal in the body's axes; a rotated tensor is
    // written over its world inverse before each internal step.
    static void PreTick(btDynamicsWorld* w, btScalar) {
        auto* impl = static_cast<Impl*>(w->getWorldUserInfo());
        for (RigidBody* b : impl->bodies) {
            const Quat q = b->InertiaTensorRotation();
            if (b->isKinematic || q == Quat(1, 0, 0, 0)) continue;
            btRigidBody& rb = *b->State()->rb;
            const btMatrix3x3 r = rb.getWorldTransform().getBasis() * btMatrix3x3(ToBt(q));
            const btMatrix3x3 inv = r.scaled(rb.getInvInertiaDiagLocal()) * r.transpose();
            const_cast<btMatrix3x3&>(rb.getInvInertiaTensorWorld()) = inv;
        }
    }
};

namespace {

bool PairLess(const PhysicsWorld::Impl::Pair& x, const PhysicsWorld::Impl::Pair& y) {
    if (x.ida.index != y.ida.index) return x.ida.index < y.ida.index;
    if (x.ida.generation != y.ida.generation) return x.ida.generation < y.ida.generation;
    if (x.idb.index != y.idb.index) return x.idb.index < y.idb.index;
    return x.idb.generation < y.idb.generation;
}
bool SamePair(const PhysicsWorld::Impl::Pair& x, const PhysicsWorld::Impl::Pair& y) {
    return x.ida == y.ida && x.idb == y.idb;
}

}  // namespace

btScalar PhysicsWorld::Impl::TriggerTest::addSingleResult(btManifoldPoint& cp,
                                                          const btCollisionObjectWrapper* w0, int, int,
                                                          const btCollisionObjectWrapper* w1, int, int) {
    if (cp.getDistance() >= 0) return 0;
    auto* c0 = static_cast<Collider*>(w0->getCollisionShape()->getUserPointer());
    auto* c1 = static_cast<Collider*>(w1->getCollisionShape()->getUserPointer());
    if (!c0 || !c1 || c0 == c1 || (!c0->isTrigger && !c1->isTrigger)) return 0;
    const ColliderState& s0 = *c0->State();
    const ColliderState& s1 = *c1->State();
    // A trigger reports only what moves: a body on either side, or a controller.
    if (!s0.attachedBody && !s1.attachedBody && !s0.isController && !s1.isController) return 0;
    Pair p;
    const bool swap = c1->Id().index < c0->Id().index;
    p.a = swap ? c1 : c0;
    p.b = swap ? c0 : c1;
    p.ida = p.a->Id();
    p.idb = p.b->Id();
    p.trigger = true;
    out->push_back(p);
    return 0;
}

namespace {

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

btTransform ColliderWorldPose(Collider& c, const ColliderState& st) {
    const Transform& t = c.GetTransform();
    const Vec3 scale = t.WorldScale();
    const Vec3 p = t.Position() + t.Rotation() * (c.center * scale);
    return btTransform(ToBt(t.Rotation()), ToBt(p)) * st.shapeOffset;
}

RigidBody* FindBodyFor(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            if (auto* b = dynamic_cast<RigidBody*>(&o.ComponentAt(i)))
                if (b->InWorld()) return b;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld(Runtime& runtime) : m_runtime(runtime), m_impl(std::make_unique<Impl>()) {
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
        if (st.inWorld) m_impl->world.removeRigidBody(st.rb.get());
        st.inWorld = false;
        st.colliders.clear();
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

// ---------------------------------------------------------------- bodies

namespace {

float DampingFor(float drag, float dt) {
    // Bullet scales velocity by (1 - d)^dt each step; match v / (1 + drag dt).
    if (!(drag > 0) || !(dt > 0)) return 0;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

namespace {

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

}  // namespace

static void ApplySoftSettings(RigidBody& b, BodyState& st, Vec3 gravity, float dt) {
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
        rb.setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1,
                                     k & kFreezePositionZ ? 0 : 1));
        rb.setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1,
                                      k & kFreezeRotationZ ? 0 : 1));
        ap.constraints = k;
    }
    if (ap.sleep != b.sleepThreshold) {
        const float s = std::max(0.0f, b.sleepThreshold);
        rb.setSleepingThresholds(s, s * 1.25f);
        ap.sleep = b.sleepThreshold;
    }
    ap.valid = true;
}

static void RebuildBody(PhysicsWorld::Impl& impl, RigidBody& b, Log& log, Vec3 gravity) {
    BodyState& st = *b.State();
    btRigidBody& rb = *st.rb;
    if (st.inWorld) impl.world.removeRigidBody(&rb);
    st.inWorld = false;

    btCompoundShape& compound = *st.compound;
    while (compound.getNumChildShapes()) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const btTransform bodyPose = PoseOf(b.GetTransform());
    btCollisionShape* shape = &compound;
    if (st.colliders.size() == 1 && &st.colliders[0]->GetObject() == &b.GetObject() &&
        st.colliders[0]->center == Vec3(0) &&
        st.colliders[0]->State()->shapeOffset == btTransform::getIdentity()) {
        ColliderState& cs = *st.colliders[0]->State();
        shape = cs.shape.get();
        cs.childIndex = -1;
        cs.local = btTransform::getIdentity();
    } else {
        for (size_t i = 0; i < st.colliders.size(); ++i) {
            Collider& c = *st.colliders[i];
            ColliderState& cs = *c.State();
            cs.local = bodyPose.inverse() * ColliderWorldPose(c, cs);
            cs.childIndex = static_cast<int>(i);
            compound.addChildShape(cs.local, cs.shape.get());
        }
    }
    rb.setCollisionShape(shape);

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
            shape->calculateLocalInertia(mass, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(mass, inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    st.applied.mass = b.mass;
    st.applied.kinematic = b.isKinematic;
    st.applied.valid = false;
    st.applied.constraints = ~0u;
    st.applied.sleep = -1;
    ApplySoftSettings(b, st, gravity, impl.lastDt);
    st.layer = b.GetObject().Layer();
    impl.world.addRigidBody(&rb, GroupOf(st.layer), static_cast<int>(impl.layerMasks[st.layer]));
    st.inWorld = true;
}

// ---------------------------------------------------------------- colliders

namespace {

void Unbind(PhysicsWorld::Impl& impl, Collider& c, ColliderState& st, Log& log, Vec3 g);

}  // namespace

static void BindCollider(PhysicsWorld::Impl& impl, Collider& c, Log& log, Vec3 gravity) {
    ColliderState& st = *c.State();
    RigidBody* nearest = FindBodyFor(c);
    st.attachedBody = nearest;
    const bool standalone = c.isTrigger || st.isController || c.StaticOnly() || !nearest;
    if (!c.isTrigger && !st.isController && c.StaticOnly() && nearest)
        log.Warning("Collider on '" + c.GetObject().Name() +
                    "': a concave mesh or height field cannot move with a body; it stays static");
    if (!standalone) {
        st.body = nearest;
        nearest->State()->colliders.push_back(&c);
        RebuildBody(impl, *nearest, log, gravity);
        return;
    }
    if (c.StaticOnly() && !c.isTrigger) st.attachedBody = nullptr;
    st.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st.object;
    o.setCollisionShape(st.shape.get());
    o.setWorldTransform(ColliderWorldPose(c, st));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserPointer(&c);
    o.setUserIndex(physics_detail::kKindCollider);
    int flags = 0;
    // Moving standalone objects are kinematic so that they meet static geometry too.
    const bool moving = st.isController || (c.isTrigger && st.attachedBody);
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    if (moving) o.forceActivationState(DISABLE_DEACTIVATION);
    st.layer = c.GetObject().Layer();
    impl.world.addCollisionObject(&o, GroupOf(st.layer), static_cast<int>(impl.layerMasks[st.layer]));
}

namespace {

void Unbind(PhysicsWorld::Impl& impl, Collider& c, ColliderState& st, Log& log, Vec3 g) {
    if (st.body) {
        RigidBody* b = st.body;
        auto& list = b->State()->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        st.body = nullptr;
        st.childIndex = -1;
        RebuildBody(impl, *b, log, g);
    }
    if (st.object) {
        impl.world.removeCollisionObject(st.object.get());
        st.object.reset();
    }
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderState& st = *c.State();
    if (st.inWorld || st.pending) return;
    // Joining waits for the next step or query, so that fields set right after
    // the component was added are part of the shape.
    st.pending = true;
    m_impl->pending.push_back(&c);
}

void PhysicsWorld::Flush() {
    auto& pending = m_impl->pending;
    for (size_t i = 0; i < pending.size(); ++i) {
        Collider* c = pending[i];
        c->State()->pending = false;
        JoinCollider(*c);
    }
    pending.clear();
}

void PhysicsWorld::JoinCollider(Collider& c) {
    ColliderState& st = *c.State();
    if (st.inWorld) return;
    st.isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    const Vec3 scale = c.GetTransform().WorldScale();
    st.shapeOffset = btTransform::getIdentity();
    btCollisionShape* shape = c.BuildShape(scale, st, m_runtime.GetLog());
    if (!shape) return;
    st.shape.reset(shape);
    shape->setUserPointer(&c);
    st.builtScale = scale;
    st.inWorld = true;
    m_impl->colliders.push_back(&c);
    BindCollider(*m_impl, c, m_runtime.GetLog(), m_gravity);
    c.GetTransform().LocalToWorld();
    st.poseVersion = c.GetTransform().PoseVersion();
}

namespace {

template <class F>
void SendTo(Runtime& runtime, SceneObject& o, F&& f) {
    const ObjectId id = o.Id();
    for (size_t i = 0;; ++i) {
        if (Object::Resolve(id) != &o || !o.ActiveInHierarchy() || i >= o.ComponentCount()) return;
        Component& comp = o.ComponentAt(i);
        runtime.Guarded(comp, [&] { f(comp); });
    }
}

// Receivers of a collider's events: its own object, and its body's if that is another one.
template <class F>
void SendToCollider(Runtime& runtime, Collider& c, RigidBody* body, F&& f) {
    SceneObject& own = c.GetObject();
    SceneObject* bodyObject = body ? &body->GetObject() : nullptr;
    const ObjectId bodyId = bodyObject ? bodyObject->Id() : ObjectId{};
    SendTo(runtime, own, f);
    if (bodyObject && bodyObject != &own && Object::Resolve(bodyId) == bodyObject)
        SendTo(runtime, *bodyObject, f);
}

Collision ViewOf(const PhysicsWorld::Impl::Pair& p, bool fromA) {
    Collision col;
    Collider& other = fromA ? *p.b : *p.a;
    col.collider = &other;
    col.thisCollider = fromA ? p.a : p.b;
    col.body = other.AttachedBody();
    col.transform = col.body ? &col.body->GetTransform() : &other.GetTransform();
    col.relativeVelocity = fromA ? p.relativeVelocity : -p.relativeVelocity;
    col.contactCount = p.contactCount;
    for (int i = 0; i < p.contactCount; ++i) {
        col.contacts[i] = p.contacts[i];
        if (!fromA) col.contacts[i].normal = -col.contacts[i].normal;
    }
    return col;
}

void Deliver(Runtime& runtime, PhysicsWorld::Impl::EventKind kind, const PhysicsWorld::Impl::Pair& p) {
    using K = PhysicsWorld::Impl::EventKind;
    Collider& a = *p.a;
    Collider& b = *p.b;
    const ObjectId ida = p.ida, idb = p.idb;
    auto alive = [&] { return Object::Resolve(ida) == &a && Object::Resolve(idb) == &b; };
    RigidBody* bodyA = a.AttachedBody();
    RigidBody* bodyB = b.AttachedBody();
    switch (kind) {
        case K::Enter:
            SendToCollider(runtime, a, bodyA, [&](Component& c) {
                if (alive()) c.TriggerEnter(b);
            });
            SendToCollider(runtime, b, bodyB, [&](Component& c) {
                if (alive()) c.TriggerEnter(a);
            });
            break;
        case K::Stay:
            SendToCollider(runtime, a, bodyA, [&](Component& c) {
                if (alive()) c.TriggerStay(b);
            });
            SendToCollider(runtime, b, bodyB, [&](Component& c) {
                if (alive()) c.TriggerStay(a);
            });
            break;
        case K::Leave:
            SendToCollider(runtime, a, bodyA, [&](Component& c) {
                if (alive()) c.TriggerLeave(b);
            });
            SendToCollider(runtime, b, bodyB, [&](Component& c) {
                if (alive()) c.TriggerLeave(a);
            });
            break;
        case K::Start:
        case K::End: {
            const Collision fromA = ViewOf(p, true);
            const Collision fromB = ViewOf(p, false);
            const bool start = kind == K::Start;
            SendToCollider(runtime, a, bodyA, [&](Component& c) {
                if (!alive()) return;
                start ? c.CollisionStart(fromA) : c.CollisionEnd(fromA);
            });
            SendToCollider(runtime, b, bodyB, [&](Component& c) {
                if (!alive()) return;
                start ? c.CollisionStart(fromB) : c.CollisionEnd(fromB);
            });
            break;
        }
    }
}

}  // namespace

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState& st = *c.State();
    if (st.pending) {
        st.pending = false;
        auto& pending = m_impl->pending;
        pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
        return;
    }
    if (!st.inWorld) return;
    // The pairs it was part of end now, while it still exists.
    auto& pairs = m_impl->pairs;
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].a == &c || pairs[i].b == &c) {
            const Impl::Pair p = pairs[i];
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            Deliver(m_runtime, p.trigger ? Impl::EventKind::Leave : Impl::EventKind::End, p);
        } else {
            ++i;
        }
    }
    if (!st.inWorld) return;  // a callback above removed it already
    Unbind(*m_impl, c, st, m_runtime.GetLog(), m_gravity);
    auto& list = m_impl->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    st.inWorld = false;
    st.attachedBody = nullptr;
    st.shape.reset();
    st.meshInterface.reset();
}

void PhysicsWorld::AddBody(RigidBody& b) {
    Flush();
    if (!b.State()->rb) {
        BodyState& st = *b.State();
        st.compound = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(1, &st.motion, st.compound.get(), btVector3(1, 1, 1));
        st.rb = std::make_unique<btRigidBody>(info);
        st.rb->setUserPointer(&b);
        st.rb->setUserIndex(physics_detail::kKindBody);
    }
    BodyState& st = *b.State();
    if (st.inWorld) return;
    Transform& t = b.GetTransform();
    const btTransform pose = PoseOf(t);
    st.rb->setWorldTransform(pose);
    st.rb->setInterpolationWorldTransform(pose);
    st.motion.pose = pose;
    st.rb->setLinearVelocity(btVector3(0, 0, 0));
    st.rb->setAngularVelocity(btVector3(0, 0, 0));
    st.poseVersion = t.PoseVersion();
    st.applied = {};
    st.inWorld = true;  // so that FindBodyFor sees it
    m_impl->bodies.push_back(&b);
    Log& log = m_runtime.GetLog();
    for (Collider* c : m_impl->colliders) {
        ColliderState& cs = *c->State();
        RigidBody* nearest = FindBodyFor(*c);
        if (nearest != &b || cs.attachedBody == &b) continue;
        Unbind(*m_impl, *c, cs, log, m_gravity);
        if (c->isTrigger || cs.isController || c->StaticOnly()) {
            BindCollider(*m_impl, *c, log, m_gravity);
        } else {
            cs.body = &b;
            cs.attachedBody = &b;
            st.colliders.push_back(c);
        }
    }
    st.inWorld = false;  // RebuildBody adds it
    RebuildBody(*m_impl, b, log, m_gravity);
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    BodyState& st = *b.State();
    if (!st.inWorld) return;
    m_impl->world.removeRigidBody(st.rb.get());
    st.inWorld = false;
    auto& bodies = m_impl->bodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &b), bodies.end());
    while (st.compound->getNumChildShapes()) st.compound->removeChildShapeByIndex(0);
    st.rb->setCollisionShape(st.compound.get());
    std::vector<Collider*> owned;
    owned.swap(st.colliders);
    for (Collider* c : owned) {
        c->State()->body = nullptr;
        c->State()->childIndex = -1;
    }
    Log& log = m_runtime.GetLog();
    for (Collider* c : m_impl->colliders) {
        ColliderState& cs = *c->State();
        const bool wasOwned = std::find(owned.begin(), owned.end(), c) != owned.end();
        if (!wasOwned && cs.attachedBody != &b) continue;
        Unbind(*m_impl, *c, cs, log, m_gravity);
        BindCollider(*m_impl, *c, log, m_gravity);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Flush();
    Impl& impl = *m_impl;
    Log& log = m_runtime.GetLog();
    impl.lastDt = dt;

    // Bodies: settings and moved transforms.
    for (RigidBody* b : impl.bodies) {
        BodyState& st = *b->State();
        btRigidBody& rb = *st.rb;
        if (st.applied.mass != b->mass || st.applied.kinematic != b->isKinematic) {
            RebuildBody(impl, *b, log, m_gravity);
        } else {
            ApplySoftSettings(*b, st, m_gravity, dt);
        }
        Transform& t = b->GetTransform();
        const int layer = b->GetObject().Layer();
        if (layer != st.layer) {
            st.layer = layer;
            if (btBroadphaseProxy* p = rb.getBroadphaseHandle()) {
                p->m_collisionFilterGroup = GroupOf(layer);
                p->m_collisionFilterMask = static_cast<int>(impl.layerMasks[layer]);
                impl.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &impl.dispatcher);
            }
        }
        if (t.PoseVersion() != st.poseVersion) {
            const btTransform pose = PoseOf(t);
            st.poseVersion = t.PoseVersion();
            st.motion.pose = pose;
            if (!b->isKinematic) {
                rb.setWorldTransform(pose);
                rb.setInterpolationWorldTransform(pose);
                rb.activate();
            }
        }
        st.velocityBefore = rb.getLinearVelocity();
    }

    // Colliders: moved, re-parented, re-layered or rescaled ones.
    for (size_t i = 0; i < impl.colliders.size(); ++i) {
        Collider& c = *impl.colliders[i];
        ColliderState& st = *c.State();
        Transform& t = c.GetTransform();
        const int layer = c.GetObject().Layer();
        if (t.PoseVersion() == st.poseVersion && layer == st.layer) continue;
        const Vec3 scale = t.WorldScale();
        const bool rebuild = scale != st.builtScale || FindBodyFor(c) != st.attachedBody;
        if (rebuild) {
            // Re-parented under another body, or rescaled: the simplest correct answer is to rejoin.
            RemoveCollider(c);
            JoinCollider(c);
            continue;
        }
        t.LocalToWorld();
        st.poseVersion = t.PoseVersion();
        if (st.object) {
            btCollisionObject& o = *st.object;
            if (layer != st.layer) {
                st.layer = layer;
                if (btBroadphaseProxy* p = o.getBroadphaseHandle()) {
                    p->m_collisionFilterGroup = GroupOf(layer);
                    p->m_collisionFilterMask = static_cast<int>(impl.layerMasks[layer]);
                    impl.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &impl.dispatcher);
                }
            }
            o.setWorldTransform(ColliderWorldPose(c, st));
            impl.world.updateSingleAabb(&o);
        } else if (st.body && st.childIndex >= 0) {
            st.layer = layer;
            const btTransform local = PoseOf(st.body->GetTransform()).inverse() * ColliderWorldPose(c, st);
            if (!(local == st.local)) {
                st.local = local;
                st.body->State()->compound->updateChildTransform(st.childIndex, local);
            }
        } else {
            st.layer = layer;
        }
    }

    for (RigidBody* b : impl.bodies)
        if (b->continuousCollision) ClampFastMotion(impl.world, *b, dt);
    impl.world.stepSimulation(dt, 0, dt);

    // Dynamic bodies write their pose back.
    for (RigidBody* b : impl.bodies) {
        BodyState& st = *b->State();
        btRigidBody& rb = *st.rb;
        if (b->isKinematic || !rb.isActive()) continue;
        const btVector3 w = rb.getAngularVelocity();
        const float maxW = std::max(0.0f, b->maxAngularVelocity);
        if (w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& pose = rb.getWorldTransform();
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        t.LocalToWorld();
        st.poseVersion = t.PoseVersion();
        st.motion.pose = pose;
        for (Collider* c : st.colliders)
            if (&c->GetObject() == &b->GetObject()) c->State()->poseVersion = st.poseVersion;
    }

    // Contacts of this step, as sorted collider pairs.
    impl.scratch.clear();
    const int manifolds = impl.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = impl.dispatcher.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        if (trigger) {
            // Trigger manifolds keep points from where the volumes met; ask afresh.
            impl.world.contactPairTest(const_cast<btCollisionObject*>(o0), const_cast<btCollisionObject*>(o1),
                                       impl.triggerTest);
            continue;
        }
        const float threshold = 1e-3f;
        std::array<float, 4> distance{};
        int best = -1;
        for (int k = 0; k < n && k < 4; ++k) {
            const btManifoldPoint& cp = man->getContactPoint(k);
            distance[k] = cp.getDistance();
            if (distance[k] < threshold && (best < 0 || distance[k] < distance[best])) best = k;
        }
        if (best < 0) continue;
        const btManifoldPoint& bp = man->getContactPoint(best);
        Collider* c0 = ResolveCollider(o0, bp.m_index0);
        Collider* c1 = ResolveCollider(o1, bp.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const ColliderState& s0 = *c0->State();
        const ColliderState& s1 = *c1->State();
        if (s0.isController || s1.isController) continue;  // controllers report hits from Move
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        Impl::Pair p;
        const bool swap = c1->Id().index < c0->Id().index;
        p.a = swap ? c1 : c0;
        p.b = swap ? c0 : c1;
        p.ida = p.a->Id();
        p.idb = p.b->Id();
        p.trigger = false;
        {
            auto velocityOf = [](const btCollisionObject* o) {
                if (const btRigidBody* r = btRigidBody::upcast(o)) {
                    if (r->isKinematicObject()) return r->getLinearVelocity();
                    return static_cast<RigidBody*>(r->getUserPointer())->State()->velocityBefore;
                }
                return btVector3(0, 0, 0);
            };
            const btVector3 rel = velocityOf(o0) - velocityOf(o1);  // body0's view
            p.relativeVelocity = swap ? -FromBt(rel) : FromBt(rel);
            for (int k = 0; k < n && k < 4; ++k) {
                const btManifoldPoint& cp = man->getContactPoint(k);
                if (distance[k] >= threshold) continue;
                ContactPoint& out = p.contacts[p.contactCount++];
                out.point = FromBt(cp.getPositionWorldOnB());
                // The normal on body1 points towards body0.
                out.normal = swap ? -FromBt(cp.m_normalWorldOnB) : FromBt(cp.m_normalWorldOnB);
                out.separation = distance[k];
            }
        }
        impl.scratch.push_back(p);
    }
    std::sort(impl.scratch.begin(), impl.scratch.end(), PairLess);
    impl.scratch.erase(std::unique(impl.scratch.begin(), impl.scratch.end(), SamePair), impl.scratch.end());

    // What changed since the last step.
    impl.events.clear();
    size_t i = 0, j = 0;
    const auto& old = impl.pairs;
    const auto& now = impl.scratch;
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && PairLess(old[i], now[j]))) {
            impl.events.push_back({old[i].trigger ? Impl::EventKind::Leave : Impl::EventKind::End, old[i]});
            ++i;
        } else if (i == old.size() || PairLess(now[j], old[i])) {
            impl.events.push_back({now[j].trigger ? Impl::EventKind::Enter : Impl::EventKind::Start, now[j]});
            // A trigger stays in every step of overlap, the step of enter included.
            if (now[j].trigger) impl.events.push_back({Impl::EventKind::Stay, now[j]});
            ++j;
        } else {
            if (now[j].trigger) impl.events.push_back({Impl::EventKind::Stay, now[j]});
            ++i;
            ++j;
        }
    }
    impl.pairs.swap(impl.scratch);

    for (size_t e = 0; e < impl.events.size(); ++e) {
        const Impl::Event& ev = impl.events[e];
        const Impl::Pair& p = ev.pair;
        if (Object::Resolve(p.ida) != p.a || Object::Resolve(p.idb) != p.b) continue;
        const bool ending = ev.kind == Impl::EventKind::Leave || ev.kind == Impl::EventKind::End;
        if (!ending && (!p.a->InWorld() || !p.b->InWorld())) continue;
        Deliver(m_runtime, ev.kind, p);
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct HitFilter {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self = nullptr;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        return triggers || !IsTriggerObject(o);
    }
    bool AcceptsCollider(const Collider* c) const {
        return c && ((1u << c->GetObject().Layer()) & mask) && (triggers || !c->isTrigger);
    }
};

struct ShapeHit {
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;
    int triangle = -1;
    int subMesh = -1;
};

ShapeHit Resolve(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    ShapeHit h;
    h.object = o;
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        h.collider = ResolveCollider(o, info ? info->m_triangleIndex : -1);
        return h;
    }
    h.collider = static_cast<Collider*>(s->getUserPointer());
    if (h.collider && info) {
        const ColliderState& st = *h.collider->State();
        if (!st.subMeshFirstTriangle.empty() && info->m_shapePart >= 0 &&
            info->m_shapePart < static_cast<int>(st.subMeshFirstTriangle.size())) {
            h.subMesh = info->m_shapePart;
            h.triangle = st.subMeshFirstTriangle[info->m_shapePart] + info->m_triangleIndex;
        }
    }
    return h;
}

void FillHit(RayHit& hit, const ShapeHit& s, Vec3 point, Vec3 normal, float distance) {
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
            ShapeHit h = Resolve(r.m_collisionObject, r.m_localShapeInfo);
            if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hasInfo = r.m_localShapeInfo != nullptr;
        if (hasInfo) info = *r.m_localShapeInfo;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllRay final : btCollisionWorld::RayResultCallback {
    HitFilter filter;
    std::vector<RayHit>& out;
    btVector3 from, to;
    float length;
    AllRay(HitFilter f, std::vector<RayHit>& o, btVector3 a, btVector3 b, float len)
        : filter(f), out(o), from(a), to(b), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ShapeHit h = Resolve(r.m_collisionObject, r.m_localShapeInfo);
        if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RayHit hit;
        FillHit(hit, h, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n), r.m_hitFraction * length);
        out.push_back(hit);
        return m_closestHitFraction;
    }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    HitFilter filter;
    btVector3 moveDir{0, 0, 0};  // when set, surfaces facing along the move are passed through
    ShapeHit best;
    btVector3 point, normal;
    explicit ClosestSweep(HitFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        ShapeHit h = Resolve(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!filter.AcceptsCollider(h.collider)) return m_closestHitFraction;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!moveDir.isZero() && n.dot(moveDir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction && best.collider) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        point = r.m_hitPointLocal;
        normal = n;
        return r.m_hitFraction;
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
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!filter.AcceptsCollider(c)) return 0;
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};

}  // namespace

static bool ValidQuery(Log& log, const char* what, Vec3 origin, Vec3 direction, float maxDistance,
                       bool needsDirection) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        log.Warning(std::string("PhysicsWorld::") + what +
                    ": non-finite origin, direction or distance; no hit");
        return false;
    }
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

static bool TriggersFor(TriggerQuery q, bool setting) {
    return q == TriggerQuery::UseProjectSetting ? setting : q == TriggerQuery::Collide;
}

constexpr float kReachSlack = 1e-4f;  // metres

bool PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, uint32_t layerMask,
                           TriggerQuery triggers) {
    Flush();
    if (!ValidQuery(m_runtime.GetLog(), "RayCast", origin, direction, maxDistance, true)) return false;
    const float limit = std::min(maxDistance, kMaxQueryDistance);
    if (limit <= 0) return false;
    // A surface at exactly the maximum distance counts as a hit.
    const float length = limit + kReachSlack;
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries)});
    m_impl->world.rayTest(from, to, cb);
    if (!cb.m_collisionObject) return false;
    cb.best = Resolve(cb.m_collisionObject, cb.hasInfo ? &cb.info : nullptr);
    if (!cb.best.collider) return false;
    FillHit(hit, cb.best, FromBt(from.lerp(to, cb.m_closestHitFraction)), FromBt(cb.normal.normalized()),
            cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::RayCastAll(Vec3 origin, Vec3 direction, std::vector<RayHit>& hits, float maxDistance,
                             uint32_t layerMask, TriggerQuery triggers) {
    Flush();
    hits.clear();
    if (!ValidQuery(m_runtime.GetLog(), "RayCastAll", origin, direction, maxDistance, true)) return 0;
    const float limit = std::min(maxDistance, kMaxQueryDistance);
    if (limit <= 0) return 0;
    const float length = limit + kReachSlack;
    const Vec3 dir = glm::normalize(direction);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRay cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries)}, hits, from, to, length);
    m_impl->world.rayTest(from, to, cb);
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance,
                              uint32_t layerMask, TriggerQuery triggers) {
    Flush();
    Log& log = m_runtime.GetLog();
    if (!ValidQuery(log, "SphereCast", origin, direction, maxDistance, true)) return false;
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log.Warning("PhysicsWorld::SphereCast: radius must be 0 or more; no hit");
        return false;
    }
    if (radius == 0) return RayCast(origin, direction, hit, maxDistance, layerMask, triggers);
    const float limit = std::min(maxDistance, kMaxQueryDistance);
    if (limit <= 0) return false;
    // A surface at exactly the maximum distance counts as a hit.
    const float length = limit + kReachSlack;
    const Vec3 dir = glm::normalize(direction);
    btSphereShape& sphere = m_impl->querySphere;
    sphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries)});
    m_impl->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.best.collider) return false;
    FillHit(hit, cb.best, FromBt(cb.point), FromBt(cb.normal.normalized()), cb.m_closestHitFraction * length);
    return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, uint32_t layerMask,
                                TriggerQuery triggers) {
    Flush();
    found.clear();
    Log& log = m_runtime.GetLog();
    if (!ValidQuery(log, "OverlapSphere", center, Vec3(0), 0, false)) return 0;
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log.Warning("PhysicsWorld::OverlapSphere: radius must be 0 or more; nothing found");
        return 0;
    }
    m_impl->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    m_impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(HitFilter{layerMask, TriggersFor(triggers, triggersInQueries)}, &m_impl->queryObject,
                        found);
    m_impl->world.contactTest(&m_impl->queryObject, cb);
    return static_cast<int>(found.size());
}

// ---------------------------------------------------------------- character controller

uint32_t PhysicsWorld::MoveController(CharacterController& cc, Vec3 displacement) {
    Flush();
    Log& log = m_runtime.GetLog();
    ColliderState& st = *cc.State();
    if (!Finite(displacement)) {
        log.Warning("CharacterController::Move on '" + cc.GetObject().Name() +
                    "': non-finite displacement ignored");
        return cc.m_flags;
    }
    if (!st.inWorld || !st.object) {
        log.Warning("CharacterController::Move on '" + cc.GetObject().Name() + "': not in the physics world");
        return cc.m_flags;
    }
    Impl& impl = *m_impl;
    btConvexShape* capsule = static_cast<btConvexShape*>(st.shape.get());
    Transform& t = cc.GetTransform();
    const Vec3 centerOffset = t.Rotation() * (cc.center * t.WorldScale());
    const Vec3 start = t.Position() + centerOffset;
    Vec3 pos = start;
    const float skin = std::max(cc.skinWidth, 1e-4f);
    const float cosSlope = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
    uint32_t flags = 0;

    struct Touch {
        Collider* collider;
        Vec3 point, normal;
    };
    std::array<Touch, 8> touches{};
    int touchCount = 0;
    auto remember = [&](Collider* c, Vec3 p, Vec3 n) {
        for (int k = 0; k < touchCount; ++k)
            if (touches[k].collider == c) return;
        if (touchCount < static_cast<int>(touches.size())) touches[touchCount++] = {c, p, n};
    };

    const int layer = cc.GetObject().Layer();
    const HitFilter filter{impl.layerMasks[layer], false, st.object.get()};
    // Sweeps from pos along delta; returns the fraction of delta that is free.
    auto sweep = [&](Vec3 delta, ClosestSweep& cb) {
        const float len = glm::length(delta);
        if (len < 1e-6f) return 1.0f;
        cb.moveDir = ToBt(delta / len);
        const btQuaternion rot = ToBt(t.Rotation());
        impl.world.convexSweepTest(capsule, btTransform(rot, ToBt(pos)), btTransform(rot, ToBt(pos + delta)),
                                   cb, 0);
        return cb.best.collider ? cb.m_closestHitFraction : 1.0f;
    };
    auto advance = [&](Vec3 delta, float fraction) {
        const float len = glm::length(delta);
        if (len < 1e-6f) return;
        const float travel = fraction >= 1.0f ? len : std::max(0.0f, fraction * len - skin);
        pos += delta / len * std::min(travel, len);
    };

    const Vec3 horizontal(displacement.x, 0, displacement.z);
    const bool walking = glm::dot(horizontal, horizontal) > 1e-10f;
    const float up = std::max(displacement.y, 0.0f);

    // One try of the move with a given step lift; false when the lift put the
    // capsule on something too steep to stand on (then it goes without lift).
    auto attempt = [&](float lift) {
        pos = start;
        flags = 0;
        touchCount = 0;
        // 1. Up: the asked-for rise plus the step lift.
        float liftUsed = lift;
        if (up + lift > 0) {
            ClosestSweep cb(filter);
            const Vec3 delta(0, up + lift, 0);
            const float f = sweep(delta, cb);
            const float before = pos.y;
            advance(delta, f);
            if (cb.best.collider) {
                remember(cb.best.collider, FromBt(cb.point), FromBt(cb.normal));
                if (up > 0) flags |= kCollidedAbove;
                liftUsed = std::clamp(pos.y - before - up, 0.0f, lift);
            }
        }
        // 2. Across, sliding along what is met.
        Vec3 remaining = horizontal;
        for (int iteration = 0; iteration < 4 && glm::dot(remaining, remaining) > 1e-10f; ++iteration) {
            ClosestSweep cb(filter);
            const float f = sweep(remaining, cb);
            advance(remaining, f);
            if (!cb.best.collider) break;
            const Vec3 n = glm::normalize(FromBt(cb.normal));
            remember(cb.best.collider, FromBt(cb.point), n);
            const float len = glm::length(remaining);
            remaining = remaining / len * (len * (1.0f - f));
            if (n.y >= cosSlope) {
                remaining -= n * glm::dot(remaining, n);  // walkable: follow the slope
            } else {
                flags |= kCollidedSides;
                Vec3 nh(n.x, 0, n.z);
                if (glm::dot(nh, nh) > 1e-8f) {
                    nh = glm::normalize(nh);
                    remaining -= nh * glm::dot(remaining, nh);
                }
                remaining.y = 0;
            }
        }
        // 3. Down: the lift back and the asked-for fall.
        const float down = liftUsed + std::max(-displacement.y, 0.0f) + (walking ? skin : 0.0f);
        if (down > 0) {
            ClosestSweep cb(filter);
            const Vec3 delta(0, -down, 0);
            const float f = sweep(delta, cb);
            advance(delta, f);
            if (cb.best.collider) {
                const Vec3 n = glm::normalize(FromBt(cb.normal));
                remember(cb.best.collider, FromBt(cb.point), n);
                const bool walkable = n.y >= cosSlope;
                flags |= walkable ? kCollidedBelow : kCollidedSides;
                if (!walkable && liftUsed > 0 && pos.y > start.y + 1e-3f) return false;
            } else if (walking) {
                pos.y += skin;  // the extra probe found nothing: give it back
            }
        }
        return true;
    };
    const float lift = walking ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    if (!attempt(lift)) attempt(0);

    // Place the capsule and its object.
    t.SetPosition(pos - centerOffset);
    t.LocalToWorld();
    st.poseVersion = t.PoseVersion();
    st.object->setWorldTransform(ColliderWorldPose(cc, st));
    impl.world.updateSingleAabb(st.object.get());

    const float dt = m_runtime.GetTime().Delta();
    cc.m_velocity = dt > 0 ? (pos - start) / dt : Vec3(0);
    cc.m_flags = flags;
    cc.m_grounded = (flags & kCollidedBelow) != 0;

    const float moveLength = glm::length(displacement);
    const Vec3 moveDir = moveLength > 0 ? displacement / moveLength : Vec3(0);
    const ObjectId self = cc.Id();
    for (int k = 0; k < touchCount; ++k) {
        ControllerHit hit{&cc, touches[k].collider, touches[k].point, touches[k].normal, moveDir, moveLength};
        const ObjectId other = touches[k].collider->Id();
        if (Object::Resolve(self) != &cc || Object::Resolve(other) != touches[k].collider) break;
        m_runtime.Guarded(cc, [&] { cc.Touched(hit); });
        SceneObject& o = cc.GetObject();
        for (size_t c = 0; c < o.ComponentCount(); ++c) {
            if (auto* h = dynamic_cast<ControllerHitHandler*>(&o.ComponentAt(c))) {
                Component& comp = o.ComponentAt(c);
                m_runtime.Guarded(comp, [&] { h->ControllerHit(hit); });
            }
        }
    }
    return flags;
}

}  // namespace engine
