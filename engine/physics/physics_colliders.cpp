// Colliders joining, leaving and following their transforms.
#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ColliderState;

// Walks from the collider's own object up through its parents and takes the first rigid body that
// is in the world. The answer, null included, is cached until the hierarchy version or
// bodySetVersion changes. AddBody and RemoveBody both raise the latter, so a cached pointer to a
// removed body is not handed out.
RigidBody* PhysicsWorld::Impl::NearestBody(Collider& c) {
    ColliderState& st = *c.State();
    const uint64_t hierarchy = c.GetTransform().HierarchyVersion();
    if (st.nearestHierarchyVersion == hierarchy && st.nearestBodySetVersion == bodySetVersion)
        return st.nearestBody;
    RigidBody* found = nullptr;
    for (const Transform* t = &c.GetTransform(); t && !found; t = t->Parent()) {
        const SceneObject& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount() && !found; ++i)
            if (auto* b = CastComponent<RigidBody>(o.ComponentAt(i)); b && b->InWorld()) found = b;
    }
    st.nearestBody = found;
    st.nearestHierarchyVersion = hierarchy;
    st.nearestBodySetVersion = bodySetVersion;
    return found;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    ColliderState& st = *c.State();
    // Keeps a collider from being queued twice or queued while it is already joined.
    if (st.inWorld || st.pending) return;
    // Joining waits for the next step or query, so that fields set right after
    // the component was added are part of the shape.
    st.pending = true;
    pending.push_back(&c);
}

void PhysicsWorld::Impl::Flush() {
    // Indexed, because a join that queued another collider could reallocate the vector; the new
    // entry is still reached before the clear.
    for (size_t i = 0; i < pending.size(); ++i) {
        Collider* c = pending[i];
        c->State()->pending = false;
        JoinCollider(*c);
    }
    pending.clear();
}

void PhysicsWorld::Impl::JoinCollider(Collider& c) {
    ColliderState& st = *c.State();
    if (st.inWorld) return;
    st.isController = CastComponent<CharacterController>(c) != nullptr;
    const Vec3 scale = c.GetTransform().WorldScale();
    // Cleared before building so that an offset from an earlier shape does not carry over.
    // BuildBodyShape uses a collider's shape without a compound only when this is identity.
    st.shapeOffset = btTransform::getIdentity();
    btCollisionShape* shape = c.BuildShape(scale, st, runtime.GetLog());
    // The collider then stays out of the colliders list, so SyncColliders does not try it again.
    if (!shape) return;
    st.shape.reset(shape);
    physics_detail::TagShape(*shape, c, c.Id());
    st.builtScale = scale;
    st.inWorld = true;
    colliders.push_back(&c);
    BindCollider(c);
    st.poseVersion = c.GetTransform().FreshPoseVersion();
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderState& st = *c.State();
    // A queued collider has no shape or binding yet, so leaving the queue is enough.
    if (st.pending) {
        st.pending = false;
        pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
        return;
    }
    if (!st.inWorld) return;
    EndPairsOf(c);
    if (!st.inWorld) return;  // a callback above removed it already
    UnbindCollider(c);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    st.inWorld = false;
    st.attachedBody = nullptr;
    // The order matters: UnbindCollider has already dropped the collision object or rebuilt the
    // body without this shape, and the mesh interface goes last because a Bullet triangle mesh
    // shape only points to it.
    st.shape.reset();
    st.meshInterface.reset();
}

// Gives the collider one of two homes: a place in the nearest body's collider list, followed by a
// rebuild of that body, or a collision object of its own. Triggers and controllers take the second
// even under a body, but keep attachedBody set. The shape must be built first.
void PhysicsWorld::Impl::BindCollider(Collider& c) {
    Log& log = runtime.GetLog();
    ColliderState& st = *c.State();
    RigidBody* nearest = NearestBody(c);
    st.attachedBody = nearest;
    const bool standalone = c.isTrigger || st.isController || c.StaticOnly() || !nearest;
    if (!c.isTrigger && !st.isController && c.StaticOnly() && nearest)
        log.Warning("Collider on '" + c.GetObject().Name() +
                    "': a concave mesh or height field cannot move with a body; it stays static");
    if (!standalone) {
        st.body = nearest;
        nearest->State()->colliders.push_back(&c);
        RebuildBody(*nearest);
        return;
    }
    if (c.StaticOnly() && !c.isTrigger) st.attachedBody = nullptr;
    st.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st.object;
    o.setCollisionShape(st.shape.get());
    o.setWorldTransform(physics_detail::ColliderWorldPose(c, st));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserPointer(&c);
    // Bodies store a RigidBody pointer in the same user pointer, so the kind has to be checked
    // before casting it.
    o.setUserIndex(physics_detail::kKindCollider);
    o.setUserIndex2(st.isController ? physics_detail::kRoleController : 0);
    int flags = 0;
    // Moving standalone objects are kinematic so that they meet static geometry too.
    const bool moving = st.isController || (c.isTrigger && st.attachedBody);
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Must come before addCollisionObject: the broadphase reads these flags when it creates the
    // proxy, to decide whether it belongs in the moving list.
    o.setCollisionFlags(flags);
    if (moving) o.forceActivationState(DISABLE_DEACTIVATION);
    st.layer = c.GetObject().Layer();
    world.addCollisionObject(&o, physics_detail::GroupOf(st.layer), static_cast<int>(layerMasks[st.layer]));
}

// Undoes either kind of binding but leaves attachedBody for the caller to replace or clear.
// RebuildBody always puts the body into the world, which is why RemoveBody nulls the body field of
// its colliders before calling this.
void PhysicsWorld::Impl::UnbindCollider(Collider& c) {
    ColliderState& st = *c.State();
    if (st.body) {
        RigidBody* b = st.body;
        auto& list = b->State()->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        st.body = nullptr;
        st.childIndex = -1;
        RebuildBody(*b);
    }
    if (st.object) {
        world.removeCollisionObject(st.object.get());
        st.object.reset();
    }
}

void PhysicsWorld::Impl::SyncColliders() {
    // Rejoining takes a collider out of the list and puts it at the end, so
    // it waits until the walk is over.
    rejoining.clear();
    for (Collider* c : colliders) {
        const ColliderState& st = *c->State();
        // Colliders on a simulated body's own object usually stop here, since WriteBackBodies
        // copies the new pose version to them.
        if (c->GetTransform().PoseVersion() == st.poseVersion && c->GetObject().Layer() == st.layer) continue;
        if (NeedsRejoin(*c))
            rejoining.push_back(c);
        else
            SyncCollider(*c);
    }
    for (Collider* c : rejoining) {
        // A callback of an earlier rejoin (a trigger's leave) may have taken it out.
        if (!c->State()->inWorld) continue;
        RemoveCollider(*c);
        JoinCollider(*c);
    }
}

// The scale is built into the shape, so going from scale 1 to 2 needs a new shape, while a plain
// move or turn does not.
bool PhysicsWorld::Impl::NeedsRejoin(Collider& c) {
    return c.GetTransform().WorldScale() != c.State()->builtScale ||
           NearestBody(c) != c.State()->attachedBody;
}

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
    ColliderState& st = *c.State();
    Transform& t = c.GetTransform();
    const int layer = c.GetObject().Layer();
    st.poseVersion = t.FreshPoseVersion();
    if (st.object) {
        btCollisionObject& o = *st.object;
        if (layer != st.layer) {
            st.layer = layer;
            physics_detail::MoveProxyToLayer(o, layer, layerMasks[layer], broadphase, dispatcher);
        }
        o.setWorldTransform(physics_detail::ColliderWorldPose(c, st));
        world.updateSingleAabb(&o);
    } else if (st.body && st.childIndex >= 0) {
        st.layer = layer;
        // With no rotation, a body at x = 10 and a collider at x = 12 give a local x of 2. If both
        // move by 5 it is still 2, and the compound is left alone.
        const btTransform local = physics_detail::PoseOf(st.body->GetTransform()).inverse() *
                                  physics_detail::ColliderWorldPose(c, st);
        if (!(local == st.local)) {
            st.local = local;
            st.body->State()->compound->updateChildTransform(st.childIndex, local);
        }
    } else {
        // Here the collider's shape is the body's own shape, so the body carries its pose. Only
        // the layer is recorded, to stop SyncColliders from picking it up again.
        st.layer = layer;
    }
}

}  // namespace engine
