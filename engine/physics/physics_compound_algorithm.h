// The collision algorithm for a body's compound shape against any other
// shape that is not a compound. It computes what Bullet's compound algorithm
// computes, step for step and in the same order (so poses, contacts and
// trigger reports are the same to the bit), but it does not take memory
// from the heap: a new pair of the player's capsule with a zombie's trigger,
// or a trigger's fresh pair test, would otherwise allocate the child table
// and the tree walk's stack each time. The child table lives in the
// algorithm for up to kInlineChildren children; the walk stack and the
// manifold list are lent by the world, since only one algorithm walks at a
// time (a nested walk, which our shapes never need, gets its own stack).
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include "engine/physics/bullet_internal.h"

namespace engine::physics_detail {

// Working memory the compound algorithms of one world share.
struct CompoundScratch {
    CompoundScratch() {
        stack.reserve(64);  // what a walk asks for
        manifolds.reserve(16);
    }
    btNodeStack stack;
    btManifoldArray manifolds;
    bool walking = false;
};

class CompoundAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    static constexpr int kInlineChildren = 4;

    CompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1, bool swapped, CompoundScratch& scratch);
    ~CompoundAlgorithm() override;
    CompoundAlgorithm(const CompoundAlgorithm&) = delete;
    CompoundAlgorithm& operator=(const CompoundAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // Only for continuous collision detection, which the world does not use.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& out) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        CompoundScratch* scratch = nullptr;
        bool compoundSecond = false;  // the compound is the pair's second object
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Puts the algorithm in place of Bullet's compound one, for contacts and
    // for closest-point queries, wherever the configuration chose that one.
    static void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                        CreateFunc& first, CreateFunc& second);

private:
    void MakeChildren(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    void FreeChildren();
    void Walk(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& other,
              const btDispatcherInfo& info, btManifoldResult& result);
    void DropChildrenOutOfReach(const btCollisionObjectWrapper& compound,
                                const btCollisionObjectWrapper& other);

    CompoundScratch& m_scratch;
    btAlignedObjectArray<btCollisionAlgorithm*> m_children;
    btCollisionAlgorithm* m_inline[kInlineChildren] = {};
    btPersistentManifold* m_sharedManifold;
    int m_revision;
    bool m_swapped;
};

}  // namespace engine::physics_detail
