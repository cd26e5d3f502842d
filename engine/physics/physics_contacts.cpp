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
using physics_detail::QueuedContact;

namespace {

uint64_t KeyOf(ObjectId id) {
    return (uint64_t{id.index} << 32) | id.generation;
}

bool PairLess(const ContactPair& x, const ContactPair& y) {
    const uint64_t xa = KeyOf(x.ida), ya = KeyOf(y.ida);
    return xa != ya ? xa < ya : KeyOf(x.idb) < KeyOf(y.idb);
}

bool KeyLess(const physics_detail::PairKey& x, const physics_detail::PairKey& y) {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
}

// Makes `p` the pair of the colliders of shapes s0 and s1, ordered by id.
void SetOrdered(ContactPair& p, const btCollisionShape& s0, const btCollisionShape& s1, bool trigger) {
    const ObjectId id0 = physics_detail::IdOfShape(s0), id1 = physics_detail::IdOfShape(s1);
    auto* c0 = static_cast<Collider*>(s0.getUserPointer());
    auto* c1 = static_cast<Collider*>(s1.getUserPointer());
    const bool swapped = id1.index < id0.index;
    p.a = swapped ? c1 : c0;
    p.b = swapped ? c0 : c1;
    p.ida = swapped ? id1 : id0;
    p.idb = swapped ? id0 : id1;
    p.swapped = swapped;
    p.trigger = trigger;
}

btVector3 VelocityBeforeStep(const btCollisionObject* o) {
    if (const btRigidBody* r = btRigidBody::upcast(o)) {
        if (r->isKinematicObject()) return r->getLinearVelocity();
        return static_cast<const physics_detail::MotionState*>(r->getMotionState())->velocityBefore;
    }
    return btVector3(0, 0, 0);
}

// A manifold's points closer than this touch.
constexpr float kTouching = 1e-3f;

// The solid contact a manifold holds, if its colliders touch and it is one
// the components hear of (controllers report their hits from their moves).
bool SolidPairOf(const btPersistentManifold& man, ContactPair& out) {
    const btCollisionObject* o0 = man.getBody0();
    const btCollisionObject* o1 = man.getBody1();
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
    // The nearest touching point names the pair's colliders.
    const int n = std::min(man.getNumContacts(), 4);
    float nearest = kTouching;
    int best = -1;
    for (int k = 0; k < n; ++k) {
        const float d = man.getContactPoint(k).getDistance();
        best = d < nearest ? k : best;
        nearest = d < nearest ? d : nearest;
    }
    if (best < 0) return false;
    const btManifoldPoint& bp = man.getContactPoint(best);
    const btCollisionShape* s0 = physics_detail::ResolveShape(o0, bp.m_index0);
    const btCollisionShape* s1 = physics_detail::ResolveShape(o1, bp.m_index1);
    if (!s0 || !s1 || !s0->getUserPointer() || !s1->getUserPointer()) return false;
    if (s0->getUserPointer() == s1->getUserPointer()) return false;
    if (physics_detail::IsControllerObject(o0) || physics_detail::IsControllerObject(o1)) return false;
    SetOrdered(out, *s0, *s1, false);
    out.manifold = &man;
    return true;
}

// What a solid pair that starts in this step brings along: the relative
// velocity into the pair, and the touching points into the event.
void DescribeStart(ContactPair& pair, QueuedContact& event) {
    const btPersistentManifold* man = pair.manifold;
    const bool swap = pair.swapped;
    const btVector3 rel = VelocityBeforeStep(man->getBody0()) - VelocityBeforeStep(man->getBody1());
    pair.relativeVelocity = swap ? -FromBt(rel) : FromBt(rel);  // body0's view, turned to a's
    event.pair = pair;
    event.contactCount = 0;
    const int n = std::min(man->getNumContacts(), 4);
    for (int k = 0; k < n; ++k) {
        const btManifoldPoint& cp = man->getContactPoint(k);
        if (!(cp.getDistance() < kTouching)) continue;
        ContactPoint& point = event.contacts[event.contactCount++];
        point.point = FromBt(cp.getPositionWorldOnB());
        // The normal on body1 points towards body0.
        point.normal = swap ? -FromBt(cp.m_normalWorldOnB) : FromBt(cp.m_normalWorldOnB);
        point.separation = cp.getDistance();
    }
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

Collision ViewOf(const QueuedContact& event, bool fromA) {
    const ContactPair& p = event.pair;
    Collision col;
    Collider& other = fromA ? *p.b : *p.a;
    col.collider = &other;
    col.thisCollider = fromA ? p.a : p.b;
    col.body = other.AttachedBody();
    col.transform = col.body ? &col.body->GetTransform() : &other.GetTransform();
    col.relativeVelocity = fromA ? p.relativeVelocity : -p.relativeVelocity;
    col.contactCount = event.contactCount;
    for (int i = 0; i < event.contactCount; ++i) {
        col.contacts[i] = event.contacts[i];
        if (!fromA) col.contacts[i].normal = -col.contacts[i].normal;
    }
    return col;
}

}  // namespace

btScalar physics_detail::TriggerTest::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                                                      int, int, const btCollisionObjectWrapper* w1, int,
                                                      int) {
    if (cp.getDistance() >= 0) return 0;
    const btCollisionShape& shape0 = *w0->getCollisionShape();
    const btCollisionShape& shape1 = *w1->getCollisionShape();
    auto* c0 = static_cast<Collider*>(shape0.getUserPointer());
    auto* c1 = static_cast<Collider*>(shape1.getUserPointer());
    if (!c0 || !c1 || c0 == c1 || (!c0->isTrigger && !c1->isTrigger)) return 0;
    const ColliderState& s0 = *c0->State();
    const ColliderState& s1 = *c1->State();
    // A trigger reports only what moves: a body on either side, or a controller.
    if (!s0.attachedBody && !s1.attachedBody && !s0.isController && !s1.isController) return 0;
    SetOrdered(out->emplace_back(), shape0, shape1, true);
    return 0;
}

void physics_detail::DeliverContact(Runtime& runtime, const QueuedContact& event) {
    const ContactPair& p = event.pair;
    const ContactEvent kind = event.kind;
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
            const Collision fromA = ViewOf(event, true);
            const Collision fromB = ViewOf(event, false);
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
    gathered.clear();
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
        ContactPair found;
        if (SolidPairOf(*man, found)) gathered.push_back(found);
    }
    SortGathered();
}

void PhysicsWorld::Impl::SortGathered() {
    // Sorted by their keys alone, so that each pair is copied once, not moved
    // about by the sort; the sort sees the same comparisons either way, so it
    // orders (and keeps of a pair found twice) what sorting the pairs would.
    // The manifolds mostly keep their order from step to step: when the keys
    // come in as they did the step before, that step's order holds.
    keys.clear();
    for (size_t i = 0; i < gathered.size(); ++i)
        keys.push_back({KeyOf(gathered[i].ida), KeyOf(gathered[i].idb), static_cast<uint32_t>(i)});
    const auto sameKey = [](const physics_detail::PairKey& x, const physics_detail::PairKey& y) {
        return x.a == y.a && x.b == y.b;
    };
    if (!std::equal(keys.begin(), keys.end(), lastKeys.begin(), lastKeys.end(), sameKey)) {
        order = keys;
        std::sort(order.begin(), order.end(), KeyLess);
        keys.swap(lastKeys);
    }
    scratch.clear();
    for (size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && order[k].a == order[k - 1].a && order[k].b == order[k - 1].b) continue;
        scratch.push_back(gathered[order[k].index]);
    }
}

void PhysicsWorld::Impl::QueueContactChanges() {
    events.clear();
    auto queue = [&](ContactEvent kind, const ContactPair& p) -> QueuedContact& {
        QueuedContact& e = events.emplace_back();
        e.kind = kind;
        e.pair = p;
        return e;
    };
    size_t i = 0, j = 0;
    const auto& old = pairs;
    auto& now = scratch;
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && PairLess(old[i], now[j]))) {
            queue(old[i].trigger ? ContactEvent::Leave : ContactEvent::End, old[i]);
            ++i;
        } else if (i == old.size() || PairLess(now[j], old[i])) {
            if (now[j].trigger) {
                queue(ContactEvent::Enter, now[j]);
                // A trigger stays in every step of overlap, the step of enter included.
                queue(ContactEvent::Stay, now[j]);
            } else {
                DescribeStart(now[j], queue(ContactEvent::Start, now[j]));
            }
            ++j;
        } else {
            // A pair that goes on keeps what it met with.
            now[j].relativeVelocity = old[i].relativeVelocity;
            if (now[j].trigger) queue(ContactEvent::Stay, now[j]);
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
        physics_detail::DeliverContact(runtime, ev);
    }
}

void PhysicsWorld::Impl::EndPairsOf(Collider& c) {
    // The pairs it was part of end now, while it still exists.
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].a == &c || pairs[i].b == &c) {
            QueuedContact end;
            end.pair = pairs[i];
            end.kind = end.pair.trigger ? ContactEvent::Leave : ContactEvent::End;
            pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
            physics_detail::DeliverContact(runtime, end);
        } else {
            ++i;
        }
    }
}

}  // namespace engine
