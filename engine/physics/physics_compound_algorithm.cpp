/*
 * Collides a compound shape with another shape by running one child algorithm for each child whose
 * box meets that shape. The dispatcher gets its algorithms from CreateFunc once Install has
 * registered it. Each processCollision first rebuilds the child table if the shape was revised,
 * then refreshes kept contacts, walks the children in reach, and frees those that have left it.
 * The walk hands each candidate to ChildCollider, which fills the table's empty slots as it goes.
 * The stack and manifold list in the scratch are shared between algorithms, so their contents do
 * not outlast a use.
 */
#include "engine/physics/physics_compound_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <new>

namespace engine::physics_detail {

// The world's pool hands out blocks the size of Bullet's largest algorithm.
static_assert(sizeof(CompoundAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

namespace {

// The cast is unchecked, so pass the wrapper of the compound's side, the one m_swapped selects.
const btCompoundShape& CompoundOf(const btCollisionObjectWrapper& w) {
    return static_cast<const btCompoundShape&>(*w.getCollisionShape());
}

// The query's distance threshold on every axis; a box grown by it also meets shapes that are near
// but apart.
btVector3 Reach(const btManifoldResult& result) {
    const btScalar d = result.m_closestPointDistanceThreshold;
    return {d, d, d};
}

// One child against the other shape, if their world boxes meet. Its
// algorithm is kept between steps (found once, for contact points, with the
// pair's shared manifold); a closest-point query with a reach gets one of
// its own for the call.
struct ChildCollider final : btDbvt::ICollide {
    const btCollisionObjectWrapper& compound;
    const btCollisionObjectWrapper& other;
    btDispatcher& dispatcher;
    const btDispatcherInfo& info;
    btManifoldResult& result;
    // Points into the owning algorithm's table, indexed by child. What Child stores here stays
    // after the call and is freed by the owner.
    btCollisionAlgorithm** children;
    btPersistentManifold* sharedManifold;

    ChildCollider(const btCollisionObjectWrapper& c, const btCollisionObjectWrapper& o, btDispatcher& d,
                  const btDispatcherInfo& i, btManifoldResult& r, btCollisionAlgorithm** ch,
                  btPersistentManifold* m)
        : compound(c), other(o), dispatcher(d), info(i), result(r), children(ch), sharedManifold(m) {}

    using btDbvt::ICollide::Process;
    // A leaf of the compound's tree carries the child's index, which is also its slot in the
    // table.
    void Process(const btDbvtNode* leaf) override { Child(leaf->dataAsInt); }

    // Filters the child by callback and world box, finds its algorithm, then runs it with the
    // child standing in for the compound in the result. The child is passed as the first body even
    // when the compound is the pair's second; the result's own sides tell which is which.
    void Child(int index) {
        const btCompoundShape& shape = CompoundOf(compound);
        const btCollisionShape* child = shape.getChildShape(index);
        if (gCompoundChildShapePairCallback &&
            !gCompoundChildShapePairCallback(other.getCollisionShape(), child))
            return;
        const btTransform& whole = compound.getWorldTransform();
        const btTransform& local = shape.getChildTransform(index);
        const btTransform childWorld = whole * local;
        btVector3 min0, max0, min1, max1;
        child->getAabb(childWorld, min0, max0);
        // Growing one of the two boxes is enough. If the child ends at x = 1.0 and the other shape
        // starts at 1.3, a threshold of 0.5 moves the child's end to 1.5 and the pair passes; with
        // 0 it is rejected.
        min0 -= Reach(result);
        max0 += Reach(result);
        other.getCollisionShape()->getAabb(other.getWorldTransform(), min1, max1);
        if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;

        btTransform preTransform = local;
        if (compound.m_preTransform) preTransform = preTransform * *compound.m_preTransform;
        const btCollisionObjectWrapper childWrap(&compound, child, compound.getCollisionObject(), childWorld,
                                                 preTransform, -1, index);
        btCollisionAlgorithm* algorithm = nullptr;
        const bool ownCall = result.m_closestPointDistanceThreshold > 0;
        if (ownCall) {
            algorithm = dispatcher.findAlgorithm(&childWrap, &other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        } else {
            if (!children[index])
                children[index] =
                    dispatcher.findAlgorithm(&childWrap, &other, sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
            algorithm = children[index];
        }
        // The child stands for the compound on its side of the result while it runs.
        const bool first = result.getBody0Internal() == compound.getCollisionObject();
        // Kept to be put back afterwards: childWrap is a local, and the result must not point at
        // it once this call returns.
        const btCollisionObjectWrapper* before = first ? result.getBody0Wrap() : result.getBody1Wrap();
        if (first) {
            result.setBody0Wrap(&childWrap);
            // Contact points take this index along, and the contact code uses it to find which
            // child's collider was touched.
            result.setShapeIdentifiersA(-1, index);
        } else {
            result.setBody1Wrap(&childWrap);
            result.setShapeIdentifiersB(-1, index);
        }
        algorithm->processCollision(&childWrap, &other, info, &result);
        // childWrap was built with the compound's collision object, so this test gives the same
        // side as before the swap.
        if (result.getBody0Internal() == compound.getCollisionObject())
            result.setBody0Wrap(before);
        else
            result.setBody1Wrap(before);
        // This algorithm never entered the table, so nothing else would free it. The dispatcher
        // takes back just the memory, hence the explicit destructor call.
        if (ownCall) {
            algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(algorithm);
        }
    }
};

}  // namespace

// m_revision reads the parameter `swapped` because m_swapped is declared last and has no value yet
// at that point.
CompoundAlgorithm::CompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                     const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1, bool swapped,
                                     CompoundScratch& scratch)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      m_scratch(scratch),
      m_sharedManifold(ci.m_manifold),
      m_revision(CompoundOf(swapped ? *body1 : *body0).getUpdateRevision()),
      m_swapped(swapped) {
    // The array borrows m_inline and does not free it. The buffer lies inside this object, so the
    // object must stay at its address, which the deleted copy operations help to keep.
    m_children.initializeFromBuffer(m_inline, 0, kInlineChildren);
    MakeChildren(body0, body1);
}

CompoundAlgorithm::~CompoundAlgorithm() {
    FreeChildren();
}

// Gives every slot a value, so it may run over a table whose old pointers are already freed. With
// a tree the slots start null and Child fills them on demand; without one each algorithm is found
// here.
void CompoundAlgorithm::MakeChildren(const btCollisionObjectWrapper* body0,
                                     const btCollisionObjectWrapper* body1) {
    const btCollisionObjectWrapper& compound = m_swapped ? *body1 : *body0;
    const btCollisionObjectWrapper* other = m_swapped ? body0 : body1;
    const btCompoundShape& shape = CompoundOf(compound);
    const int count = shape.getNumChildShapes();
    m_children.resize(count);  // past kInlineChildren the table moves to the heap
    for (int i = 0; i < count; ++i) {
        if (shape.getDynamicAabbTree()) {
            m_children[i] = nullptr;  // found when the child is first in reach
            continue;
        }
        const btCollisionObjectWrapper childWrap(&compound, shape.getChildShape(i),
                                                 compound.getCollisionObject(), compound.getWorldTransform(),
                                                 -1, i);
        m_children[i] =
            m_dispatcher->findAlgorithm(&childWrap, other, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
    }
}

// Leaves the freed pointers in the table. A caller must refill it at once, as processCollision
// does through MakeChildren, or be done with it, as the destructor is.
void CompoundAlgorithm::FreeChildren() {
    for (int i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]) continue;
        m_children[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_children[i]);
    }
}

void CompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                         btManifoldResult* result) {
    const btCollisionObjectWrapper& compound = m_swapped ? *body1 : *body0;
    const btCollisionObjectWrapper& other = m_swapped ? *body0 : *body1;
    const btCompoundShape& shape = CompoundOf(compound);
    // Slots are matched to children by index, so after children are added or removed a kept
    // algorithm could belong to another child.
    if (shape.getUpdateRevision() != m_revision) {
        // The shape changed under the pair: start its children afresh.
        FreeChildren();
        MakeChildren(body0, body1);
        m_revision = shape.getUpdateRevision();
    }
    // Walk takes the address of the first slot, which an empty table does not have.
    if (m_children.size() == 0) return;

    // Contacts the children kept from the last step follow the bodies first.
    btManifoldArray& manifolds = m_scratch.manifolds;
    // The list may hold another pair's manifolds. Resizing to 0 empties it but keeps its capacity.
    manifolds.resize(0);
    for (int i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]) continue;
        m_children[i]->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            if (!manifolds[m]->getNumContacts()) continue;
            result->setPersistentManifold(manifolds[m]);
            result->refreshContactPoints();
            result->setPersistentManifold(nullptr);
        }
        // getAllContactManifolds appends, so without this the next child would refresh these
        // manifolds again.
        manifolds.resize(0);
    }
    Walk(compound, other, info, *result);
    DropChildrenOutOfReach(compound, other);
}

// With a tree, children are sifted twice: here against the tree in the compound's frame, then in
// Child by world boxes. Without a tree every child goes straight to Child. The table must not be
// resized meanwhile, as the collider holds a pointer into it.
void CompoundAlgorithm::Walk(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& other,
                             const btDispatcherInfo& info, btManifoldResult& result) {
    const btCompoundShape& shape = CompoundOf(compound);
    ChildCollider collider(compound, other, *m_dispatcher, info, result, &m_children[0], m_sharedManifold);
    const btDbvt* tree = shape.getDynamicAabbTree();
    if (!tree) {
        for (int i = 0; i < m_children.size(); ++i) collider.Child(i);
        return;
    }
    // The children whose boxes meet the other shape's box, in the compound's frame.
    const btTransform otherInCompound = compound.getWorldTransform().inverse() * other.getWorldTransform();
    // With the compound at x = 10 and the other shape at x = 12, neither rotated, the box is taken
    // around x = 2, where the tree's own boxes can be compared with it.
    btVector3 lo, hi;
    other.getCollisionShape()->getAabb(otherInCompound, lo, hi);
    lo -= Reach(result);
    hi += Reach(result);
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(lo, hi);
    // Child may run another compound algorithm with the same scratch while the outer walk still
    // has nodes waiting on the shared stack; reusing it would lose them.
    if (m_scratch.walking) {
        btNodeStack stack;  // a walk inside a walk: a compound inside a compound's child
        tree->collideTVNoStackAlloc(tree->m_root, bounds, stack, collider);
        return;
    }
    m_scratch.walking = true;
    tree->collideTVNoStackAlloc(tree->m_root, bounds, m_scratch.stack, collider);
    m_scratch.walking = false;
}

// Frees algorithms whose boxes have parted, this time without the query's reach. It runs after the
// walk, and a dropped child gets a new algorithm when Child next finds it in reach.
void CompoundAlgorithm::DropChildrenOutOfReach(const btCollisionObjectWrapper& compound,
                                               const btCollisionObjectWrapper& other) {
    const btCompoundShape& shape = CompoundOf(compound);
    for (int i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]) continue;
        const btTransform& whole = compound.getWorldTransform();
        const btTransform childWorld = whole * shape.getChildTransform(i);
        btVector3 min0, max0, min1, max1;
        shape.getChildShape(i)->getAabb(childWorld, min0, max0);
        other.getCollisionShape()->getAabb(other.getWorldTransform(), min1, max1);
        if (TestAabbAgainstAabb2(min0, max0, min1, max1)) continue;
        m_children[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_children[i]);
        // Null marks the slot as empty, so FreeChildren does not free it a second time and Child
        // knows to fill it.
        m_children[i] = nullptr;
    }
}

// Appends to `out` without clearing it; empty slots add nothing.
void CompoundAlgorithm::getAllContactManifolds(btManifoldArray& out) {
    for (int i = 0; i < m_children.size(); ++i)
        if (m_children[i]) m_children[i]->getAllContactManifolds(out);
}

// `scratch` must be set before the first pair is made, since it is dereferenced here. The object
// is built in the dispatcher's memory, so it is ended by a destructor call and
// freeCollisionAlgorithm, not by delete.
btCollisionAlgorithm* CompoundAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundAlgorithm));
    return new (memory) CompoundAlgorithm(ci, body0, body1, compoundSecond, *scratch);
}

// The dispatcher keeps the addresses of `first` and `second`, so both must outlive its use of
// them. Their scratch and compoundSecond are not set here; the caller has to do that.
void CompoundAlgorithm::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                                CreateFunc& first, CreateFunc& second) {
    constexpr int kCompound = COMPOUND_SHAPE_PROXYTYPE;
    constexpr int kBox = BOX_SHAPE_PROXYTYPE;
    // The compound-box entries serve as samples: another shape type with the same create function
    // is one handled by the algorithm being replaced.
    btCollisionAlgorithmCreateFunc* contactFirst = config.getCollisionAlgorithmCreateFunc(kCompound, kBox);
    btCollisionAlgorithmCreateFunc* contactSecond = config.getCollisionAlgorithmCreateFunc(kBox, kCompound);
    btCollisionAlgorithmCreateFunc* closestFirst =
        config.getClosestPointsAlgorithmCreateFunc(kCompound, kBox);
    btCollisionAlgorithmCreateFunc* closestSecond =
        config.getClosestPointsAlgorithmCreateFunc(kBox, kCompound);
    // Each order and query kind is compared separately. A type whose entry differs from the
    // sample, as compound against compound does in Bullet's default configuration, keeps its
    // function. The comparisons read the configuration, which registering in the dispatcher does
    // not change.
    for (int other = 0; other < MAX_BROADPHASE_COLLISION_TYPES; ++other) {
        if (config.getCollisionAlgorithmCreateFunc(kCompound, other) == contactFirst)
            dispatcher.registerCollisionCreateFunc(kCompound, other, &first);
        if (config.getCollisionAlgorithmCreateFunc(other, kCompound) == contactSecond)
            dispatcher.registerCollisionCreateFunc(other, kCompound, &second);
        if (config.getClosestPointsAlgorithmCreateFunc(kCompound, other) == closestFirst)
            dispatcher.registerClosestPointsCreateFunc(kCompound, other, &first);
        if (config.getClosestPointsAlgorithmCreateFunc(other, kCompound) == closestSecond)
            dispatcher.registerClosestPointsCreateFunc(other, kCompound, &second);
    }
}

}  // namespace engine::physics_detail
