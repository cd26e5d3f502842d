// Physics budgets: the engine's ray cast and physics step next to the bare
// Bullet calls on equivalent worlds, and the heap traffic of a steady step.
// Bullet is included here only to measure against it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

using namespace engine;

namespace {

// 1,000 static boxes on a 10 x 10 x 10 grid, 4 m apart.
struct RayScene {
    // Must stay declared before physics: members are initialised in declaration order, and the
    // constructor obtains the physics reference from runtime.
    Runtime runtime;
    PhysicsWorld& physics;
    std::vector<Vec3> origins, directions;
    RayScene() : physics(runtime.AddService<PhysicsWorld>(runtime)) {
        runtime.SetConsoleEcho(false);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                for (int z = 0; z < 10; ++z) {
                    SceneObject& o = runtime.CreateObject("Box");
                    o.GetTransform().SetPosition({x * 4.0f, y * 4.0f, z * 4.0f});
                    o.AddComponent<BoxCollider>().size = {1, 1, 1};
                }
        // The ray benchmarks run no physics step, so this is the one call to the world between
        // adding the boxes and casting the first ray.
        physics.Flush();
        // Origins form a 16 x 16 grid at x = -5, with y and z from 0 to 36 like the box positions.
        // Directions lean up to 0.15 in y and 0.1 in z before normalising. Ray 37 has row 2 and
        // column 5: it starts at (-5, 12, 4.8) and points along (1, -0.05, 0).
        for (int i = 0; i < 256; ++i) {
            const int row = i / 16, column = i % 16;
            origins.push_back({-5.0f, column * 2.4f, row * 2.4f});
            directions.push_back(glm::normalize(Vec3(1, 0.05f * ((i % 7) - 3), 0.05f * ((i % 5) - 2))));
        }
    }
};

// The index wraps with & 255, which works because there are 256 rays, a power of two. The hit
// ratio is there to compare with BM_BulletRayTest: times are comparable only if both find about
// the same hits.
void BM_EngineRayCast(benchmark::State& state) {
    RayScene scene;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RayHit hit;
        hits += scene.physics.RayCast(scene.origins[i & 255], scene.directions[i & 255], hit, 100);
        ++i;
    }
    state.counters["hit_ratio"] = double(hits) / double(i);
}
BENCHMARK(BM_EngineRayCast);

// Casts into the same native world that the engine built, so both benchmarks meet identical
// shapes.
void BM_BulletRayTest(benchmark::State& state) {
    RayScene scene;
    btDiscreteDynamicsWorld& world = scene.physics.NativeWorld();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Vec3 o = scene.origins[i & 255];
        // Directions have unit length, so this end point matches the range of 100 given to the
        // engine's ray cast.
        const Vec3 e = o + scene.directions[i & 255] * 100.0f;
        const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
        // Made anew for each ray, because it keeps the closest hit fraction so far; reused, it
        // would cut later rays short.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
        ++i;
    }
    state.counters["hit_ratio"] = double(hits) / double(i);
}
BENCHMARK(BM_BulletRayTest);

// The kit range's ground: a 100 m field of 33 x 33 samples, and aim rays of
// unlimited length from a player's eye height, as the camera casts them.
struct TerrainScene {
    // Declared before physics for the same reason as in RayScene.
    Runtime runtime;
    PhysicsWorld& physics;
    std::vector<Vec3> directions;
    TerrainScene() : physics(runtime.AddService<PhysicsWorld>(runtime)) {
        runtime.SetConsoleEcho(false);
        auto& field = runtime.CreateObject("Terrain").AddComponent<TerrainCollider>();
        field.samplesX = field.samplesZ = 33;
        field.size = {100, 100};
        // x runs fastest, so sample (x, z) lies at index z * 33 + x. Heights stay within -2 and 2.
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x) field.heights.push_back(2 * std::sin(x * 0.4f) * std::cos(z * 0.3f));
        physics.Flush();
        // The rays fan out over 0.098 * 63 = 6.17 radians, nearly a full turn, each sloping down
        // by 0.05 to 0.12 before normalising. Ray 10 turns 0.98 radians and drops 0.07.
        for (int i = 0; i < 64; ++i) {
            const float turn = 0.098f * static_cast<float>(i);
            directions.push_back(
                glm::normalize(Vec3(std::cos(turn), -0.05f - 0.01f * (i % 8), std::sin(turn))));
        }
    }
};

void BM_EngineTerrainRay(benchmark::State& state) {
    TerrainScene scene;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RayHit hit;
        // A height of 4 is at least 2 m above the highest sample. With 64 directions the wrap is &
        // 63.
        hits += scene.physics.RayCast({50, 4, 50}, scene.directions[i & 63], hit);
        ++i;
    }
    state.counters["hit_ratio"] = double(hits) / double(i);
}
BENCHMARK(BM_EngineTerrainRay)->Unit(benchmark::kMicrosecond);

// The same rays through Bullet's own ray test, to the engine's longest query distance.
void BM_BulletTerrainRay(benchmark::State& state) {
    TerrainScene scene;
    btDiscreteDynamicsWorld& world = scene.physics.NativeWorld();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const btVector3 from(50, 4, 50);
        // Bullet's ray test takes two end points, so the ray needs a finite length.
        const Vec3 e = Vec3(50, 4, 50) + scene.directions[i & 63] * PhysicsWorld::kMaxQueryDistance;
        const btVector3 to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
        ++i;
    }
    state.counters["hit_ratio"] = double(hits) / double(i);
}
BENCHMARK(BM_BulletTerrainRay)->Unit(benchmark::kMicrosecond);

constexpr int kBodies = 500;
constexpr float kStep = 0.02f;

// Lays 500 crates in 20 rows of 25, with x from -18 to 18 and z from -15 to 13.5. Crate 30 is row
// 1, column 5, at (-10.5, 0.5, -13.5). The 1.5 m pitch leaves 0.5 m between the 1 m crates, and a
// height of 0.5 puts their undersides on the floor's top at y = 0. Both step benchmarks use it, so
// their worlds match.
Vec3 RestingSpot(int i) {
    const int row = i / 25, column = i % 25;
    return {column * 1.5f - 18, 0.5f, row * 1.5f - 15};
}

void BM_EngineStep(benchmark::State& state) {
    Runtime runtime;
    runtime.SetConsoleEcho(false);
    PhysicsWorld& physics = runtime.AddService<PhysicsWorld>(runtime);
    SceneObject& floor = runtime.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {80, 1, 80};
    for (int i = 0; i < kBodies; ++i) {
        SceneObject& o = runtime.CreateObject("Crate");
        o.GetTransform().SetPosition(RestingSpot(i));
        o.AddComponent<BoxCollider>().size = {1, 1, 1};
        o.AddComponent<RigidBody>().sleepThreshold = 0;  // keep every body simulated
    }
    for (int i = 0; i < 100; ++i) physics.Simulate(kStep);  // settle; buffers reach their size
    // Opened after the settling steps, so that set-up and first-time buffer growth stay out of the
    // per-step figures.
    bench::AllocationScope heap;
    const uint64_t bulletBefore = bench::BulletAllocationCount();
    uint64_t steps = 0;
    for (auto _ : state) {
        physics.Simulate(kStep);
        ++steps;
    }
    state.counters["heap_allocs_per_step"] = double(heap.Count()) / double(steps);
    state.counters["bullet_allocs_per_step"] =
        double(bench::BulletAllocationCount() - bulletBefore) / double(steps);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

// Rebuilds BM_EngineStep's world from bare Bullet objects; a change to sizes, positions, step or
// settling in one must be repeated in the other.
void BM_BulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents: 40, 0.5, 40 is the same 80 x 1 x 80 floor.
    btBoxShape floorShape(btVector3(40, 0.5f, 40));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    world.addCollisionObject(&floor);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    box.setMargin(0.04f);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kBodies; ++i) {
        const Vec3 p = RestingSpot(i);
        // Each body keeps a raw pointer to its motion state. Held through unique_ptr, the states
        // stay in place while the vector grows, and declared before bodies, they outlive them.
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
        bodies.push_back(std::make_unique<btRigidBody>(1, motions.back().get(), &box, inertia));
        // Speeds are never below a threshold of zero, so no body falls asleep. The damping that
        // follows is converted because Bullet scales velocity by (1 - damping) to the power of the
        // time step: 1 - (1 / 1.001)^50 is about 0.0488, which gives a factor of 1 / 1.001 per
        // 0.02 s step.
        bodies.back()->setSleepingThresholds(0, 0);
        // The engine's default angular drag of 0.05 per second, as Bullet damping at this step.
        bodies.back()->setDamping(0, 1 - std::pow(1 / (1 + 0.05f * kStep), 1 / kStep));
        world.addRigidBody(bodies.back().get());
    }
    // Zero substeps makes Bullet advance by the whole time passed in, so one call is exactly one
    // step of kStep.
    for (int i = 0; i < 100; ++i) world.stepSimulation(kStep, 0, kStep);
    bench::AllocationScope heap;
    const uint64_t bulletBefore = bench::BulletAllocationCount();
    uint64_t steps = 0;
    for (auto _ : state) {
        world.stepSimulation(kStep, 0, kStep);
        ++steps;
    }
    state.counters["heap_allocs_per_step"] = double(heap.Count()) / double(steps);
    state.counters["bullet_allocs_per_step"] =
        double(bench::BulletAllocationCount() - bulletBefore) / double(steps);
    // The world is declared before the bodies and the floor and so is destroyed after them; they
    // are taken out first, or its destructor would reach objects already gone.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
}
BENCHMARK(BM_BulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Count Bullet's own allocations too; set before any Bullet object exists.
    bench::CountBulletAllocations();
    // Removes the library's own flags from argv; whatever is left counts as unrecognised and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
