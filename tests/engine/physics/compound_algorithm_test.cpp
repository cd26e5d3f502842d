// The world's own compound algorithm against Bullet's: the same bits for
// bodies, contacts and pair tests, without taking memory from the heap.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/physics_compound_algorithm.h"

using engine::physics_detail::CompoundAlgorithm;
using engine::physics_detail::CompoundScratch;

namespace {

// Every point a pair test reports, as raw numbers.
struct PointLog final : btCollisionWorld::ContactResultCallback {
    std::vector<btScalar>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        const btVector3& p = cp.getPositionWorldOnB();
        out->insert(out->end(), {cp.getDistance(), p.x(), p.y(), p.z(), btScalar(index0), btScalar(index1)});
        return 0;
    }
};

// A raw Bullet world of compound bodies (a player-like capsule set off its
// origin, tumbling boxes, one body with more children than the algorithm
// keeps inline, one compound without a child tree) falling onto a floor and
// a mesh, with a fixed trigger sphere swept through them and pair-tested
// every step. Without `everyCase` the bodies do not meet each other (Bullet's
// compound against compound algorithm, which allocates, stays out) and none
// has more children than the algorithm keeps inline.
class CompoundScene {
public:
    explicit CompoundScene(bool ours, bool everyCase = true) : m_everyCase(everyCase) {
        first.scratch = second.scratch = &scratch;
        second.compoundSecond = true;
        if (ours) CompoundAlgorithm::Install(dispatcher, config, first, second);
        world.setGravity(btVector3(0, -9.81f, 0));
        AddFixed(floorShape, btVector3(0, -0.5f, 0));
        mesh.addTriangle(btVector3(-6, 0.2f, -6), btVector3(6, 0.2f, -6), btVector3(0, 1.5f, 6));
        meshShape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
        AddFixed(*meshShape, btVector3(8, 0, 0));
        for (int i = 0; i < 12; ++i) AddBody(i);
        trigger.setCollisionShape(&triggerShape);
        trigger.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(&trigger);
    }
    ~CompoundScene() {
        world.removeCollisionObject(&trigger);
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : fixed) world.removeCollisionObject(o.get());
    }

    // Poses and pair-test points of `steps` steps, appended to `out`.
    void Run(int steps, std::vector<btScalar>& out) {
        PointLog log;
        log.out = &out;
        for (int s = 0; s < steps; ++s) {
            trigger.getWorldTransform().setOrigin(btVector3(-6 + 0.1f * float(s % 150), 1.0f, 0.5f));
            world.updateSingleAabb(&trigger);
            world.stepSimulation(1 / 50.0f, 0, 1 / 50.0f);
            for (auto& b : bodies) {
                world.contactPairTest(&trigger, b.get(), log);
                const btTransform& t = b->getWorldTransform();
                const btQuaternion q = t.getRotation();
                out.insert(out.end(), {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(),
                                       q.z(), q.w()});
            }
            out.push_back(btScalar(dispatcher.getNumManifolds()));
        }
    }

    CompoundScratch scratch;
    CompoundAlgorithm::CreateFunc first, second;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

private:
    void AddFixed(btCollisionShape& shape, const btVector3& at) {
        fixed.push_back(std::make_unique<btCollisionObject>());
        fixed.back()->setCollisionShape(&shape);
        fixed.back()->getWorldTransform().setOrigin(at);
        world.addCollisionObject(fixed.back().get());
    }
    void AddBody(int i) {
        const bool noTree = i == 5;
        compounds.push_back(std::make_unique<btCompoundShape>(!noTree));
        btCompoundShape& c = *compounds.back();
        const btTransform up(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0));
        const btTransform side(btQuaternion(btVector3(0, 0, 1), 0.4f), btVector3(0.6f, 0.2f, 0));
        if (i % 3 == 0) {
            c.addChildShape(up, &capsule);
        } else if (i % 3 == 1) {
            c.addChildShape(side, &box);
            c.addChildShape(up, &sphere);
        } else {
            const int children = i == 8 && m_everyCase ? CompoundAlgorithm::kInlineChildren + 3 : 3;
            for (int k = 0; k < children; ++k)
                c.addChildShape(btTransform(btQuaternion(btVector3(1, 0, 0), 0.3f * float(k)),
                                            btVector3(0.4f * float(k) - 0.6f, 0.3f * float(k % 2), 0)),
                                k % 2 ? static_cast<btCollisionShape*>(&box) : &sphere);
        }
        btVector3 inertia;
        c.calculateLocalInertia(2, inertia);
        const btTransform start(
            btQuaternion(btVector3(0, 1, 0), 0.7f * float(i)),
            btVector3(-4.0f + 1.1f * float(i % 8), 1.5f + 1.3f * float(i), 0.3f * float(i % 3)));
        motions.push_back(std::make_unique<btDefaultMotionState>(start));
        bodies.push_back(std::make_unique<btRigidBody>(2, motions.back().get(), &c, inertia));
        if (m_everyCase)
            world.addRigidBody(bodies.back().get());
        else
            world.addRigidBody(bodies.back().get(), 2, ~2);
    }

    bool m_everyCase;
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    btCapsuleShape capsule{0.4f, 1.0f};
    btBoxShape box{btVector3(0.3f, 0.2f, 0.4f)};
    btSphereShape sphere{0.35f};
    btSphereShape triggerShape{0.8f};
    btCollisionObject trigger;
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(CompoundAlgorithmTest, GivesBulletsResultsToTheBit) {
    std::vector<btScalar> bullet, ours;
    CompoundScene(false).Run(300, bullet);
    CompoundScene(true).Run(300, ours);
    ASSERT_EQ(bullet.size(), ours.size());
    EXPECT_EQ(std::memcmp(bullet.data(), ours.data(), bullet.size() * sizeof(btScalar)), 0);
    // The scene did what it is for: the bodies landed, and the trigger met them.
    EXPECT_GT(bullet.size(), 300u * (12 * 7 + 1) + 100);
}

uint64_t g_bulletAllocations = 0;
void* CountingAlloc(size_t n) {
    ++g_bulletAllocations;
    return std::malloc(n);
}

TEST(CompoundAlgorithmTest, NewPairsAndPairTestsTakeNothingFromTheHeap) {
    // Counted from here on: earlier blocks are freed with free() all the same.
    auto countDuring = [](bool ours) {
        CompoundScene scene(ours, false);
        std::vector<btScalar> out;
        out.reserve(1 << 20);
        scene.Run(100, out);  // every array reaches its size
        g_bulletAllocations = 0;
        btAlignedAllocSetCustom(CountingAlloc, std::free);
        scene.Run(150, out);  // the trigger passes the pile again: new pairs with compounds, pair tests
        btAlignedAllocSetCustom(nullptr, nullptr);
        return g_bulletAllocations;
    };
    EXPECT_GT(countDuring(false), 100u);  // Bullet's compound algorithm allocates per new pair and test
    EXPECT_EQ(countDuring(true), 0u);
}

}  // namespace
