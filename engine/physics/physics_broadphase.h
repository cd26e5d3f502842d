// The physics world's broadphase: Bullet's tree broadphase with one shortcut.
// Two fixed objects never pair (the layer filter refuses every such pair),
// so when a fixed object moves, such as a trigger that follows its
// transform without a body, it is tested only against the objects that can
// move instead of being walked down the trees among all the other fixed
// ones. It adds the same pairs as the walk would, in the same order: with
// one moving object in reach there is only one, and with several the walk
// itself runs. What differs is the count of leaf overlaps the pair cache
// hears of (those with fixed objects are not counted), which only sets how
// many pairs Bullet's clean-up looks at per step; pairs whose boxes have
// parted may be dropped a few steps later than before, and such a pair
// reports no contact either way.
//
// A fixed object that moves (a zombie's trigger walks every step) is also
// given a fatter box than Bullet's 5 cm, so that its leaf is placed anew a
// quarter as often: the re-placing, not the pairing, is then what walking
// costs. Its pairs with moving objects may begin a little earlier and end a
// little later; they report nothing of their own (contacts and trigger
// overlaps come from the narrow phase, and a body's compound shape makes
// its child manifolds only where the true boxes meet). What could show is
// the order of pairs in Bullet's pair array, which orders a body's new
// contacts that begin in the same step.
#pragma once

#include <vector>

#include "engine/physics/bullet_internal.h"

namespace engine::physics_detail {

// Static and not kinematic: pairs only with objects that can move.
inline bool IsFixed(const btCollisionObject& o) {
    return o.isStaticObject() && !o.isKinematicObject();
}

class Broadphase final : public btDbvtBroadphase {
public:
    // Room for this many pairs is made up front, so that the first step with
    // more overlapping pairs than ever before does not allocate.
    static constexpr int kReservedPairs = 1024;
    // The margin of a fixed object's box when it moves (metres).
    static constexpr btScalar kFixedMoverMargin = 0.2f;

    Broadphase();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    // Pairs a fixed proxy whose leaf was just placed anew with the moving proxies it overlaps.
    void PairWithMoving(btDbvtProxy& fixed);

    std::vector<btDbvtProxy*> m_moving;  // the proxies of objects that are not fixed
};

}  // namespace engine::physics_detail
