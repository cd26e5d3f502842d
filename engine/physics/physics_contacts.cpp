// Contacts: the touching collider pairs of each step, what changed since the
// step before, and the callbacks that report it. Pairs are compared by the
// colliders' ids, so a destroyed collider's pair is never mistaken for a new one.
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ColliderState;
using physics_detail::ContactEvent;
using physics_detail::ContactPair;

namespace {

bool PairLess(const ContactPair& x, const ContactPair& y) {
    if (x.ida.index != y.ida.index) return x.ida.index < y.ida.index;
    if (x.ida.generation != y.ida.generation) return x.ida.generation < y.ida.generation;
    if (x.idb.index != y.idb.index) return x.idb.index < y.idb.index;
    return x.idb.generation < y.idb.generation;
}

bool SamePair(const ContactPair& x, const ContactPair& y) {
    return x.ida == y.ida && x.idb == y.idb;
}

// A pair of c0 and c1, ordered by id; `swapped` says whether c1 came first.
ContactPair OrderedPair(Collider* c0, Collider* c1, bool trigger, bool& swapped) {
    ContactPair p;
    swapped = c1->Id().index < c0->Id().index;
    p.a = swapped ? c1 : c0;
    p.b = swapped ? c0 : c1;
    p.ida = p.a->Id();
    p.idb = p.b->Id();
    p.trigger = trigger;
    return p;
}

btVector3 VelocityBeforeStep(const btCollisionObject* o) {
    if (const btRigidBody* r = btRigidBody::upcast(o)) {
        if (r->isKinematicObject()) return r->getLinearVelocity();
        return static_cast<RigidBody*>(r->getUserPointer())->State()->velocityBefore;
    }
    return btVector3(0, 0, 0);
}

// The solid contact a manifold holds, if its colliders touch and it is one
// the components hear of (controllers report their hits from their moves).
bool SolidPairOf(const btPersistentManifold& man, ContactPair& out) {
    const int n = man.getNumContacts();
    const btCollisionObject* o0 = man.getBody0();
    const btCollisionObject* o1 = man.getBody1();
    constexpr float kTouching = 1e-3f;
    std::array<float, 4> distance{};
    int best = -1;
    for (int k = 0; k < n && k < 4; ++k) {
        distance[k] = man.getContactPoint(k).getDistance();
        if (distance[k] < kTouching && (best < 0 || distance[k] < distance[best])) best = k;
    }
    if (best < 0) return false;
    const btManifoldPoint& bp = man.getContactPoint(best);
    Collider* c0 = physics_detail::ResolveCollider(o0, bp.m_index0);
    Collider* c1 = physics_detail::ResolveCollider(o1, bp.m_index1);
    if (!c0 || !c1 || c0 == c1) return false;
    if (c0->State()->isController || c1->State()->isController) return false;
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
    bool swap = false;
    out = OrderedPair(c0, c1, false, swap);
    const btVector3 rel = VelocityBeforeStep(o0) - VelocityBeforeStep(o1);  // body0's view
    out.relativeVelocity = swap ? -FromBt(rel) : FromBt(rel);
    for (int k = 0; k < n && k < 4; ++k) {
        if (distance[k] >= kTouching) continue;
        const btManifoldPoint& cp = man.getContactPoint(k);
        ContactPoint& point = out.contacts[out.contactCount++];
        point.point = FromBt(cp.getPositionWorldOnB());
        // The normal on body1 points towards body0.
        point.normal = swap ? -FromBt(cp.m_normalWorldOnB) : FromBt(cp.m_normalWorldOnB);
        point.separation = distance[k];
    }
    return true;
}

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

Collision ViewOf(const ContactPair& p, bool fromA) {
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

}  // namespace

btScalar physics_detail::TriggerTest::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                                                      int, int, const btCollisionObjectWrapper* w1, int,
                                                      int) {
    if (cp.getDistance() >= 0) return 0;
    auto* c0 = static_cast<Collider*>(w0->getCollisionShape()->getUserPointer());
    auto* c1 = static_cast<Collider*>(w1->getCollisionShape()->getUserPointer());
    if (!c0 || !c1 || c0 == c1 || (!c0->isTrigger && !c1->isTrigger)) return 0;
    const ColliderState& s0 = *c0->State();
    const ColliderState& s1 = *c1->State();
    // A trigger reports only what moves: a body on either side, or a controller.
    if (!s0.attachedBody && !s1.attachedBody && !s0.isController && !s1.isController) return 0;
    bool swapped = false;
    out->push_back(OrderedPair(c0, c1, true, swapped));
    return 0;
}

void physics_detail::DeliverContact(Runtime& runtime, ContactEvent kind, const ContactPair& p) {
    Collider& a = *p.a;
    Collider& b = *p.b;
    const ObjectId ida = p.ida, idb = p.idb;
    auto alive = [&] { return Object::Resolve(ida) == &a && Object::Resolve(idb) == &b; };
    RigidBody* bodyA = a.AttachedBody();
    RigidBody* bodyB = b.AttachedBody();
    // Both sides hear of the other, a's receivers first; `toA` says which side is called.
    auto tellBoth = [&](auto&& call) {
        SendToCollider(runtime, a, bodyA, [&](Component& c) {
            if (alive()) call(c, true);
        });
        SendToCollider(runtime, b, bodyB, [&](Component& c) {
            if (alive()) call(c, false);
        });
    };
    switch (kind) {
        case ContactEvent::Enter:
            tellBoth([&](Component& c, bool toA) { c.TriggerEnter(toA ? b : a); });
            break;
        case ContactEvent::Stay:
            tellBoth([&](Component& c, bool toA) { c.TriggerStay(toA ? b : a); });
            break;
        case ContactEvent::Leave:
            tellBoth([&](Component& c, bool toA) { c.TriggerLeave(toA ? b : a); });
            break;
        case ContactEvent::Start:
        case ContactEvent::End: {
            const Collision fromA = ViewOf(p, true);
            const Collision fromB = ViewOf(p, false);
            const bool start = kind == ContactEvent::Start;
            tellBoth([&](Component& c, bool toA) {
                const Collision& view = toA ? fromA : fromB;
                start ? c.CollisionStart(view) : c.CollisionEnd(view);
            });
            break;
        }
    }
}

void PhysicsWorld::Impl::GatherContacts() {
    scratch.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        if (man->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        if (physics_detail::IsTriggerObject(o0) || physics_detail::IsTriggerObject(o1)) {
            // Trigger manifolds keep points from where the volumes met; ask afresh.
            world.contactPairTest(const_cast<btCollisionObject*>(o0), const_cast<btCollisionObject*>(o1),
                                  triggerTest);
            continue;
        }
        ContactPair p;
        if (SolidPairOf(*man, p)) scratch.push_back(p);
    }
    std::sort(scratch.begin(), scratch.end(), PairLess);
    scratch.erase(std::unique(scratch.begin(), scratch.end(), SamePair), scratch.end());
}

void PhysicsWorld::Impl::QueueContactChanges() {
    events.clear();
    size_t i = 0, j = 0;
    const auto& old = pairs;
    const auto& now = scratch;
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && PairLess(old[i], now[j]))) {
            events.push_back({old[i].trigger ? ContactEvent::Leave : ContactEvent::End, old[i]});
            ++i;
        } else if (i == old.size() || PairLess(now[j], old[i])) {
            events.push_back({now[j].trigger ? ContactEvent::Enter : ContactEvent::Start, now[j]});
            // A trigger stays in every step of overlap, the step of enter included.
            if (now[j].trigger) events.push_back({ContactEvent::Stay, now[j]});
            ++j;
        } else {
            if (now[j].trigger) events.push_back({ContactEvent::Stay, now[j]});
            ++i;
            ++j;
        }
    }
    pairs.swap(scratch);
}

void PhysicsWorld::Impl::DeliverQueuedContacts() {
    for (size_t e = 0; e < events.size(); ++e) {
        const physics_detail::QueuedContact& ev = events[e];
        const ContactPair& p = ev.pair;
        if (Object::Resolve(p.ida) != p.a || Object::Resolve(p.idb) != p.b) continue;
        const bool ending = ev.kind == ContactEvent::Leave || ev.kind == ContactEvent::End;
        if (!ending && (!p.a->InWorld() || !p.b->InWorld())) continue;
        physics_detail::DeliverContact(runtime, ev.kind, p);
    }
}

void PhysicsWorld::Impl::EndPairsOf(Collider& c) {
    // The pairs it was part of end now, while it still exists.
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].a == &c || pairs[i].b == &c) {
            const ContactPair p = pairs[i];
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            physics_detail::DeliverContact(runtime, p.trigger ? ContactEvent::Leave : ContactEvent::End, p);
        } else {
            ++i;
        }
    }
}

}  // namespace engine
