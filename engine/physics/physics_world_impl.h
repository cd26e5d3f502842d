// The physics world's private state: the Bullet world, the components in it
// and the contact pairs of the last step, with the operations that keep them
// in step with the scene. Only the physics folder's sources include this.
//
// Where each part lives: set-up and the step (physics_world.cpp), bodies
// (physics_bodies.cpp), colliders (physics_colliders.cpp), contacts and
// their delivery (physics_contacts.cpp), queries (physics_queries.cpp) and
// the character controller's move (physics_controller_move.cpp).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_broadphase.h"
#include "engine/physics/physics_compound_algorithm.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Log;

namespace physics_detail {

inline int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}

inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

inline btTransform ColliderWorldPose(Collider& c, const ColliderState& st) {
    const Transform& t = c.GetTransform();
    const Vec3 scale = t.WorldScale();
    const Vec3 p = t.Position() + t.Rotation() * (c.center * scale);
    return btTransform(ToBt(t.Rotation()), ToBt(p)) * st.shapeOffset;
}

// The collider's shape a contact or hit on `o` concerns; `child` is the compound child index, if any.
inline const btCollisionShape* ResolveShape(const btCollisionObject* o, int child) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s || !s->isCompound()) return s;
    const auto* c = static_cast<const btCompoundShape*>(s);
    if (child < 0 || child >= c->getNumChildShapes()) return nullptr;
    return c->getChildShape(child);
}

// Which collider a contact or hit on `o` concerns.
inline Collider* ResolveCollider(const btCollisionObject* o, int child) {
    const btCollisionShape* s = ResolveShape(o, child);
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

inline bool IsControllerObject(const btCollisionObject* o) {
    return o->getUserIndex2() == kRoleController;
}

inline bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Moves the object's broadphase proxy to another layer and drops its old pairs.
inline void MoveProxyToLayer(btCollisionObject& o, int layer, uint32_t mask,
                             btBroadphaseInterface& broadphase, btDispatcher& dispatcher) {
    if (btBroadphaseProxy* p = o.getBroadphaseHandle()) {
        p->m_collisionFilterGroup = GroupOf(layer);
        p->m_collisionFilterMask = static_cast<int>(mask);
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &dispatcher);
    }
}

// Bullet's dispatcher with room for manifolds made up front, so that the
// first step with more touching pairs than ever before does not allocate.
struct Dispatcher final : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(1024);
    }
};

// Bullet's solver with its per-step pools made up front (room for a busy
// level), so that the first step with more bodies or contacts than ever
// before does not allocate. The pools are emptied, never freed, after each step.
struct Solver final : btSequentialImpulseConstraintSolver {
    Solver() {
        m_tmpSolverBodyPool.reserve(256);
        m_tmpSolverContactConstraintPool.reserve(1024);
        m_tmpSolverContactFrictionConstraintPool.reserve(1024);
        m_orderTmpConstraintPool.reserve(1024);
        m_orderFrictionConstraintPool.reserve(1024);
    }
};

// Fixed objects never need a pair with each other; layers decide the rest.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Two colliders in contact during a step, the one with the lower id first.
struct ContactPair {
    ObjectId ida, idb;
    Collider* a = nullptr;
    Collider* b = nullptr;
    // A solid pair's manifold in the step that found it (its points are read
    // only when the pair starts); stale in any later step.
    const btPersistentManifold* manifold = nullptr;
    bool swapped = false;  // the manifold's first object is b's
    bool trigger = false;
    Vec3 relativeVelocity{0};  // a's minus b's, before the step in which they met
};

// A contact pair's place in the sorted order: its ids, and where it was found.
struct PairKey {
    uint64_t a, b;
    uint32_t index;
};

enum class ContactEvent { Enter, Stay, Leave, Start, End };

struct QueuedContact {
    ContactEvent kind;
    ContactPair pair;
    // A start's touching points, normals towards a; an end has none.
    std::array<ContactPoint, 4> contacts;
    int contactCount = 0;
};

// Collects the overlapping collider pairs of a trigger's object pair.
struct TriggerTest final : btCollisionWorld::ContactResultCallback {
    std::vector<ContactPair>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override;
};

// Calls the event's callbacks on the components of both colliders' objects
// (and of their bodies' objects), as long as both colliders still exist.
void DeliverContact(Runtime& runtime, const QueuedContact& event);

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    Impl(Runtime& owner, const Vec3& worldGravity);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Runtime& runtime;
    const Vec3& gravity;  // the world's, kept by PhysicsWorld

    // Outlive the dispatcher, which hands them out.
    physics_detail::CompoundScratch compoundScratch;
    physics_detail::CompoundAlgorithm::CreateFunc compoundFirst, compoundSecond;

    btDefaultCollisionConfiguration config;
    physics_detail::Dispatcher dispatcher{&config};
    physics_detail::Broadphase broadphase;
    physics_detail::Solver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    physics_detail::LayerFilter filter;
    std::array<uint32_t, 32> layerMasks;
    std::vector<Collider*> colliders;
    std::vector<Collider*> pending;
    std::vector<RigidBody*> bodies;
    std::vector<RigidBody*> tiltedInertia;  // dynamic bodies whose inertia axes are turned
    // The bodies a step moved, with their new poses, between reading and storing them.
    struct MovedBody {
        RigidBody* body;
        Vec3 position;
        Quat rotation;
        Quat unit;  // normalised as the transform's setters do
    };
    std::vector<MovedBody> moved;
    // Bumps whenever a body joins or leaves the world (see NearestBody).
    uint64_t bodySetVersion = 0;
    // Colliders that SyncColliders found re-parented under another body or rescaled.
    std::vector<Collider*> rejoining;
    float lastDt = 0.02f;

    // The pairs in contact after the last step (sorted), this step's as found
    // and in order, and what changed.
    std::vector<physics_detail::ContactPair> pairs, gathered, scratch;
    // This step's keys as found, the last sorted step's, and their sorted order.
    std::vector<physics_detail::PairKey> keys, lastKeys, order;
    std::vector<physics_detail::QueuedContact> events;
    physics_detail::TriggerTest triggerTest;

    // Shapes the sphere queries reuse.
    btSphereShape querySphere{1};
    btCollisionObject queryObject;

    // --- Colliders (physics_colliders.cpp)
    void AddCollider(Collider& c);
    void Flush();
    void JoinCollider(Collider& c);
    void RemoveCollider(Collider& c);
    // Puts a joined collider into the world: into its body's shape, or as an object of its own.
    void BindCollider(Collider& c);
    void UnbindCollider(Collider& c);
    // The body a collider moves with: the first one in the world on its object
    // or an ancestor. Looked up once and kept until the hierarchy above the
    // collider or the set of bodies changes.
    RigidBody* NearestBody(Collider& c);
    // Moved, re-parented, re-layered or rescaled colliders catch up with their transforms.
    void SyncColliders();
    // Whether the collider must leave and join again (another body, another scale).
    bool NeedsRejoin(Collider& c);
    void SyncCollider(Collider& c);

    // --- Bodies (physics_bodies.cpp)
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    // Rebuilds the body's shape and mass from its colliders and fields, and re-adds it.
    void RebuildBody(RigidBody& b);
    // Changed settings and transforms reach the bodies before the simulation.
    void SyncBodies(float dt);
    void SyncBody(RigidBody& b, float dt);
    // Right before the simulation: continuous collision, and the bodies PreTick turns the inertia of.
    void PrepareBodies(float dt);
    // Dynamic bodies write their simulated pose back to their transforms.
    void WriteBackBodies();

    // --- Contacts (physics_contacts.cpp)
    // This step's touching collider pairs, sorted, into scratch.
    void GatherContacts();
    void SortGathered();
    // Compares them with the last step's and queues the changes (and the stays).
    void QueueContactChanges();
    void DeliverQueuedContacts();
    // Ends, now, the pairs a leaving collider was part of.
    void EndPairsOf(Collider& c);

    // Bullet keeps inertia diagonal in the body's axes; a rotated tensor is
    // written over its world inverse before each internal step.
    static void PreTick(btDynamicsWorld* w, btScalar);
};

}  // namespace engine
