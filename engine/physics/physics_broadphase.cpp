#include "engine/physics/physics_broadphase.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/assert.h"

namespace engine::physics_detail {

namespace {

const btCollisionObject& ObjectOf(const btBroadphaseProxy& p) {
    return *static_cast<const btCollisionObject*>(p.m_clientObject);
}

bool SameBits(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
    return true;
}

// What the tree walk does with each pair of overlapping leaves.
struct LeafPairer final : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    explicit LeafPairer(btDbvtBroadphase& b) : broadphase(b) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
};

}  // namespace

Broadphase::Broadphase() {
    m_moving.reserve(64);
    // The pair cache grows its array and hash tables together and has no way
    // to reserve them: pairs of stand-in proxies are added and taken out
    // again, which leaves the room behind. (Before the world's filter is set,
    // the cache pairs any proxies whose groups and masks match.)
    std::vector<btBroadphaseProxy> standIns(kReservedPairs + 1);
    for (size_t i = 0; i < standIns.size(); ++i) {
        standIns[i].m_collisionFilterGroup = standIns[i].m_collisionFilterMask = -1;
        standIns[i].m_uniqueId = -1 - static_cast<int>(i);
    }
    for (size_t i = 1; i < standIns.size(); ++i) m_paircache->addOverlappingPair(&standIns[0], &standIns[i]);
    for (size_t i = 1; i < standIns.size(); ++i)
        m_paircache->removeOverlappingPair(&standIns[0], &standIns[i], nullptr);
    ENGINE_ASSERT(m_paircache->getNumOverlappingPairs() == 0, "Broadphase: stand-in pairs left behind");
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    btBroadphaseProxy* p = btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    // Collision flags are set before an object joins the world and kept while it is in.
    if (!IsFixed(ObjectOf(*p))) m_moving.push_back(static_cast<btDbvtProxy*>(p));
    return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) {
    std::erase(m_moving, static_cast<btDbvtProxy*>(p));
    btDbvtBroadphase::destroyProxy(p, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(p);
    if (!IsFixed(ObjectOf(*proxy))) {
        ENGINE_ASSERT(std::find(m_moving.begin(), m_moving.end(), proxy) != m_moving.end(),
                      "Broadphase: a moving object whose proxy was made while it was fixed");
        btDbvtBroadphase::setAabb(p, aabbMin, aabbMax, dispatcher);
        return;
    }
    ENGINE_ASSERT(!m_deferedcollide, "Broadphase: deferred collision is not used");
    // Bullet places every active object again before each step, right after
    // the world has placed those it moved: the same box again in the same
    // stage changes nothing that pairing reads. (Only the order within the
    // stage's list would change, which decides the order in which unmoved
    // proxies join the fixed tree, and a fixed object is placed every step.)
    if (proxy->stage == m_stageCurrent && SameBits(aabbMin, proxy->m_aabbMin) &&
        SameBits(aabbMax, proxy->m_aabbMax))
        return;
    // The base class places the leaf (it only moves when the box leaves its
    // margin, or comes over from the fixed set) and, deferred, leaves the pairing to us.
    const bool fromFixedSet = proxy->stage == STAGECOUNT;
    const unsigned updatesBefore = m_updates_done;
    m_deferedcollide = true;
    const btScalar margin = gDbvtMargin;  // Bullet's margin is a global, read only here
    gDbvtMargin = kFixedMoverMargin;
    btDbvtBroadphase::setAabb(p, aabbMin, aabbMax, dispatcher);
    gDbvtMargin = margin;
    m_deferedcollide = false;
    if (fromFixedSet || m_updates_done != updatesBefore) PairWithMoving(*proxy);
}

void Broadphase::PairWithMoving(btDbvtProxy& fixed) {
    btDbvtProxy* only = nullptr;
    int overlapping = 0;
    for (btDbvtProxy* m : m_moving)
        if (Intersect(m->leaf->volume, fixed.leaf->volume)) {
            only = m;
            ++overlapping;
        }
    if (overlapping == 0) return;
    LeafPairer pairer(*this);
    if (overlapping == 1) {
        pairer.Process(only->leaf, fixed.leaf);
        return;
    }
    // Several: the walk adds them in its own order.
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, fixed.leaf, pairer);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, fixed.leaf, pairer);
}

}  // namespace engine::physics_detail
