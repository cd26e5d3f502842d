/*
 * Builds small scenes of balls and boxes, acts on their bodies, and checks poses, velocities, log
 * lines and ray hits after a counted number of fixed steps. The fixture supplies the runtime,
 * physics world and log that its tests work through. Many tests switch gravity off so that only
 * the push under test moves a body. Loops that reuse a scene destroy each object before the next
 * round. The determinism test stands apart: it builds a whole runtime twice and compares the final
 * positions.
 */
#include <cstring>
#include <functional>

#include "support/physics_fixture.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

struct BodyTest : PhysicsTest {};

TEST_F(BodyTest, DynamicBodyFallsAndWritesItsPoseBack) {
    SceneObject& ball = Ball("Ball", {0, 100, 0}, 0.5f);
    PhysicsSteps(50);  // one second
    const float y = ball.GetTransform().Position().y;
    // The tolerance covers stepping error. If each step updates velocity before position, 50 steps
    // of 0.02 s drop the ball 9.81 * 0.0004 * 1275, about 5.00, against 4.905 from the formula.
    EXPECT_NEAR(y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->Velocity().y, -9.81f, 0.01f);

    // Gravity and the fall speed of nearly 10 m/s must both go first, or the ball would leave the
    // teleport target during the three steps.
    physics.SetGravity({0, 0, 0});
    ball.GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
    ball.GetTransform().SetPosition({5, 5, 5});  // a teleport
    PhysicsSteps(3);
    EXPECT_NEAR(glm::length(ball.GetTransform().Position() - Vec3(5, 5, 5)), 0, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    Floor();
    SceneObject& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    pusher.AddComponent<RigidBody>().isKinematic = true;
    SceneObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.AddComponent<RigidBody>();
    PhysicsSteps(10);
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-6f);  // gravity does not move it
    const float crateX = crate.GetTransform().Position().x;
    // The pusher ends at x = -0.05, so its right face reaches 0.45, while the crate's left face
    // starts at -0.5. The crate must therefore give way by roughly 0.95, well over the 0.3 asked
    // for.
    for (int i = 0; i < 60; ++i) {
        pusher.GetTransform().SetPosition({-3 + 0.05f * i, 0.5f, 0});
        PhysicsSteps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, -3 + 0.05f * 59, 1e-5f);
    EXPECT_GT(crate.GetTransform().Position().x, crateX + 0.3f);
}

TEST_F(BodyTest, ExplosionImpulseFallsOffWithDistanceAndStopsAtTheRadius) {
    physics.SetGravity({0, 0, 0});
    struct Case {
        float distance;
        // The push fades linearly with the distance to the ball's centre: at 3 of 6 it is 10 * (1
        // - 3 / 6) = 5, and from the radius outwards it is nothing.
        float speed;
    } cases[] = {{1, 10 * (1 - 1 / 6.0f)}, {3, 5}, {5, 10 * (1 - 5 / 6.0f)}, {7, 0}, {12, 0}};
    std::vector<SceneObject*> balls;
    for (const Case& c : cases) balls.push_back(&Ball("B", {c.distance, 0, 0}, 0.25f));
    PhysicsSteps(1);
    for (SceneObject* ball : balls)
        ball->GetComponent<RigidBody>()->AddExplosionForce(10, {0, 0, 0}, 6, 0, ForceMode::Impulse);
    PhysicsSteps(1);
    for (size_t i = 0; i < balls.size(); ++i) {
        auto* b = balls[i]->GetComponent<RigidBody>();
        EXPECT_NEAR(glm::length(b->Velocity()), cases[i].speed, 1e-4f) << cases[i].distance;
        // A speed has no sign, so the direction away from the centre is checked separately where
        // there is any push.
        if (cases[i].speed > 0) {
            EXPECT_GT(b->Velocity().x, 0);
        }
    }
    // Lift tilts the push upwards.
    auto* first = balls[0]->GetComponent<RigidBody>();
    first->SetVelocity({0, 0, 0});
    first->GetTransform().SetPosition({1, 0, 0});
    PhysicsSteps(1);
    // A lift of 1 acts as if the explosion sat one unit lower: from (0, -1, 0) to the ball at (1,
    // 0, 0) the direction is (1, 1, 0), hence equal x and y speeds.
    first->AddExplosionForce(10, {0, 0, 0}, 6, 1, ForceMode::Impulse);
    PhysicsSteps(1);
    EXPECT_NEAR(first->Velocity().y, first->Velocity().x, 1e-4f);
}

TEST_F(BodyTest, ForceModes) {
    physics.SetGravity({0, 0, 0});
    // Force is divided by mass and spread over the step (0.04), Acceleration ignores mass (0.08),
    // Impulse is divided by mass only (2), and VelocityChange is taken as it is (4).
    struct Case {
        ForceMode mode;
        float speedAfterOneStep;  // mass 2, vector (4, 0, 0), step 0.02 s
    } cases[] = {
        {ForceMode::Force, 4 / 2.0f * 0.02f},
        {ForceMode::Acceleration, 4 * 0.02f},
        {ForceMode::Impulse, 4 / 2.0f},
        {ForceMode::VelocityChange, 4},
    };
    float x = 0;
    for (const Case& c : cases) {
        SceneObject& o = Ball("B", {x += 10, 0, 0}, 0.5f, 2);
        PhysicsSteps(1);
        o.GetComponent<RigidBody>()->AddForce({4, 0, 0}, c.mode);
        PhysicsSteps(1);
        EXPECT_NEAR(o.GetComponent<RigidBody>()->Velocity().x, c.speedAfterOneStep, 1e-4f) << int(c.mode);
        runtime.Destroy(o);
    }
}

// A velocity and a change of constraints in one frame, in either order: the
// constraints as they stand when the step runs decide which axes move.
TEST_F(BodyTest, VelocitySetInTheFrameOfAConstraintChangeFollowsTheNewConstraints) {
    physics.SetGravity({0, 0, 0});
    struct Case {
        const char* what;
        uint32_t before, after;
        bool velocityFirst;
        Vec3 moved;  // the position after one step of 1 m/s on every axis
    };
    const float dt = Dt();
    // A velocity set while an axis is frozen loses that component for good: in "set, then freed" x
    // stays at 0 although the axis is free when the step runs. Freezing after the set stops the
    // axis too, as the last row shows.
    const Case cases[] = {
        {"freed, then set", kFreezePositionX, kFreezeNone, false, {dt, dt, dt}},
        {"set, then freed", kFreezePositionX, kFreezeNone, true, {0, dt, dt}},
        {"frozen, then set", kFreezeNone, kFreezePositionY, false, {dt, 0, dt}},
        {"set, then frozen", kFreezeNone, kFreezePositionY, true, {dt, 0, dt}},
    };
    for (const Case& c : cases) {
        SceneObject& o = Ball(c.what, {0, 0, 0}, 0.5f);
        auto& b = *o.GetComponent<RigidBody>();
        b.constraints = c.before;
        // This step puts the earlier constraints into force, so that the change below really is a
        // change.
        PhysicsSteps(1);
        if (c.velocityFirst) b.SetVelocity({1, 1, 1});
        b.constraints = c.after;
        if (!c.velocityFirst) b.SetVelocity({1, 1, 1});
        PhysicsSteps(1);
        const Vec3 p = o.GetTransform().Position();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(p[axis], c.moved[axis], 1e-5f) << c.what << " axis " << axis;
        runtime.Destroy(o);
        // Every ball starts at the origin, so the destroyed one has to be out of the simulation
        // before the next appears.
        PhysicsSteps(1);
    }
}

TEST_F(BodyTest, ConstraintsSleepAndAngularLimit) {
    physics.SetGravity({0, 0, 0});
    SceneObject& o = Ball("B", {0, 0, 0}, 0.5f);
    auto& b = *o.GetComponent<RigidBody>();
    b.constraints = kFreezePositionX | kFreezeRotation;
    PhysicsSteps(1);
    b.AddForce({3, 3, 0}, ForceMode::VelocityChange);
    b.AddTorque({5, 5, 5}, ForceMode::Impulse);
    // Pushing along z at a point one unit along x would normally spin the ball about y, which
    // tests the rotation freeze by a second route besides the torque.
    b.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::VelocityChange);
    PhysicsSteps(1);
    EXPECT_EQ(b.Velocity().x, 0);
    EXPECT_NEAR(b.Velocity().y, 3, 1e-4f);
    EXPECT_EQ(glm::length(b.AngularVelocity()), 0);

    b.constraints = kFreezeNone;
    b.maxAngularVelocity = 5;
    PhysicsSteps(1);
    b.SetAngularVelocity({0, 100, 0});
    // The limit already shows on reading back, before any step: 100 is cut to 5. Spin from a
    // torque is checked only after the step that applies it.
    EXPECT_NEAR(b.AngularVelocity().y, 5, 1e-4f);
    b.AddTorque({0, 1000, 0}, ForceMode::Impulse);
    PhysicsSteps(1);
    EXPECT_LE(glm::length(b.AngularVelocity()), 5 + 1e-3f);

    b.Sleep();
    EXPECT_TRUE(b.IsSleeping());
    PhysicsSteps(2);
    EXPECT_TRUE(b.IsSleeping());
    b.WakeUp();
    EXPECT_FALSE(b.IsSleeping());
}

TEST_F(BodyTest, InertiaTensorRotationChangesTheSpinResponse) {
    physics.SetGravity({0, 0, 0});
    // Spins a fresh plank with the same torque each time, so only the inertia rotation differs.
    // The step after Destroy clears the origin for the next plank.
    auto spinAfterTorque = [&](Quat rotation) {
        SceneObject& o = Box("Plank", {0, 0, 0}, {4, 0.2f, 1});
        auto& b = o.AddComponent<RigidBody>();
        b.SetInertiaTensorRotation(rotation);
        PhysicsSteps(1);
        b.AddTorque({1, 0, 0}, ForceMode::Force);
        PhysicsSteps(1);
        const Vec3 w = b.AngularVelocity();
        runtime.Destroy(o);
        Step();
        return w;
    };
    const Vec3 straight = spinAfterTorque(Quat(1, 0, 0, 0));
    // For a uniform box the inertia about x goes with 0.2² + 1² = 1.04 and about y with 4² + 1² =
    // 17. A quarter turn about z swaps the two, cutting the spin to about a sixteenth; the check
    // asks only for less than half.
    const Vec3 turned = spinAfterTorque(glm::angleAxis(glm::radians(90.0f), kForward));
    EXPECT_GT(std::abs(straight.x), 0);
    EXPECT_NEAR(straight.y, 0, 1e-6f);
    // Turned a quarter about z, the plank's long axis answers a torque about x: far less spin.
    EXPECT_LT(std::abs(turned.x), 0.5f * std::abs(straight.x));
}

TEST_F(BodyTest, BadMassLogsAndStillSimulates) {
    float x = 0;
    for (float mass : {0.0f, -3.0f}) {
        // Clearing per mass lets the count below show one message for each bad body, not one for
        // each of its five steps.
        log.Clear();
        SceneObject& o = Ball("Bad", {x += 10, 10, 0}, 0.5f, mass);
        PhysicsSteps(5);
        EXPECT_EQ(log.CountContaining("mass must be above 0"), 1) << mass;
        EXPECT_LT(o.GetTransform().Position().y, 10) << mass;
        runtime.Destroy(o);
    }
}

TEST_F(BodyTest, CompoundBodyCarriesChildColliders) {
    Floor();
    SceneObject& cart = Create("Cart");
    cart.GetTransform().SetPosition({0, 3, 0});
    cart.AddComponent<RigidBody>();
    // These positions are in world space, level with the cart. That is why the cart comes to rest
    // at 0.25, half a box's height, and why it must be placed before its children are made.
    Box("Left", {-1, 3, 0}, {0.5f, 0.5f, 0.5f}, &cart.GetTransform());
    Box("Right", {1, 3, 0}, {0.5f, 0.5f, 0.5f}, &cart.GetTransform());
    PhysicsSteps(100);
    EXPECT_NEAR(cart.GetTransform().Position().y, 0.25f, 0.05f);
    RayHit hit;
    ASSERT_TRUE(physics.RayCast({1, 5, 0}, -kUp, hit));
    // A hit on a compound body reports the child whose collider was struck, but the transform of
    // the object that owns the body.
    EXPECT_EQ(hit.collider->GetObject().Name(), "Right");
    EXPECT_EQ(hit.transform, &cart.GetTransform());

    // Re-parenting a child away hands it back to the world as a static collider.
    Transform* right = cart.GetTransform().Find("Right");
    right->SetParent(nullptr);
    PhysicsSteps(1);
    EXPECT_EQ(right->GetObject().GetComponent<BoxCollider>()->AttachedBody(), nullptr);
    ASSERT_TRUE(physics.RayCast({1, 5, 0}, -kUp, hit));
    EXPECT_EQ(hit.transform, right);
}

TEST_F(BodyTest, AttachedBodyFollowsTheHierarchyAndTheBodiesInTheWorld) {
    // The body found for a collider is kept between steps; every change that
    // can make another body the nearest one must show.
    physics.SetGravity({0, 0, 0});
    SceneObject& cart = Create("Cart");
    RigidBody& cartBody = cart.AddComponent<RigidBody>();
    SceneObject& crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    auto* collider = crate.GetComponent<BoxCollider>();
    PhysicsSteps(1);
    RigidBody* own = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        // A pointer to the pointer, because own is still null when the table is built and is
        // filled in only by the fourth change.
        RigidBody* const* expected;  // read after the change
    };
    RigidBody* const none = nullptr;
    RigidBody* const cartsBody = &cartBody;
    const Case cases[] = {
        {"put under the cart", [&] { crate.GetTransform().SetParent(&cart.GetTransform()); }, &cartsBody},
        {"the cart's body disabled", [&] { cartBody.SetEnabled(false); }, &none},
        {"the cart's body enabled again", [&] { cartBody.SetEnabled(true); }, &cartsBody},
        {"a body of its own added", [&] { own = &crate.AddComponent<RigidBody>(); }, &own},
        {"its own body destroyed", [&] { runtime.Destroy(*own); }, &cartsBody},
        {"taken from under the cart", [&] { crate.GetTransform().SetParent(nullptr); }, &none},
    };
    // The rows depend on their order: each change starts from the hierarchy and bodies the
    // previous one left behind.
    for (const Case& c : cases) {
        c.change();
        PhysicsSteps(1);
        EXPECT_EQ(collider->AttachedBody(), *c.expected) << c.what;
    }
}

// Drops 30 objects on a floor in a runtime of its own and returns their final positions in
// creation order. Nothing carries over between calls, so any difference would come from the
// simulation itself.
std::vector<Vec3> RunPile() {
    Runtime rt;
    rt.SetConsoleEcho(false);
    rt.AddService<PhysicsWorld>(rt);
    SceneObject& floor = rt.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = rt.CreateObject("B");
        // The 0.7 spacing exceeds the 0.6 height of both shapes, so nothing overlaps at the start.
        // The small sideways offsets repeat every 3 and 5 objects, making the contacts uneven.
        o.GetTransform().SetPosition({0.1f * (i % 3), 1 + i * 0.7f, 0.13f * (i % 5)});
        if (i % 2)
            o.AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        else
            o.AddComponent<SphereCollider>().radius = 0.3f;
        o.AddComponent<RigidBody>();
        objects.push_back(&o);
    }
    rt.Steps(150, rt.GetTime().fixedDelta);
    std::vector<Vec3> out;
    out.reserve(objects.size());
    for (auto* o : objects) out.push_back(o->GetTransform().Position());
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalPoses) {
    const auto a = RunPile();
    const auto b = RunPile();
    // Must stop the test on a mismatch, since memcmp reads a.size() elements from both arrays.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
    EXPECT_GT(a[0].y, -0.1f);  // the pile did not fall through the floor
}

}  // namespace
