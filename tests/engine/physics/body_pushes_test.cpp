/*
 * Applies pushes and property changes to floating bodies between two physics steps and checks the
 * motion that follows. Pushes are expected to wait for the next step and to act on the state the
 * body has then, so the order of calls within a frame does not matter. The first test builds one
 * body per table row and takes them all through the same steps. The second handles its cases one
 * at a time, and expects pushes that found no dynamic body at their step to be gone.
 */
#include <functional>

#include "support/physics_fixture.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

struct PushTest : PhysicsTest {
    // A ball of mass 2 (inertia 0.4 about every axis) floating at rest: no
    // gravity of its own, no drag.
    RigidBody& Floater(float x, bool kinematic) {
        SceneObject& o = Ball("Floater", {x, 0, 0}, 0.5f, 2);
        auto& b = *o.GetComponent<RigidBody>();
        // Gravity and angular drag would change the speeds during the step, and the tests compare
        // them with hand-computed values.
        b.useGravity = false;
        b.angularDrag = 0;
        b.isKinematic = kinematic;
        return b;
    }
};

// What one frame's pushes and changes leave the body with after the next step.
TEST_F(PushTest, SameFrameChangesAndPushesInEitherOrder) {
    enum Start { kDynamic, kKinematic, kAsleep };
    struct Case {
        const char* what;
        Start start;
        std::function<void(RigidBody&)> frame;
        Vec3 velocity;
        // Rows that leave this out still check that the push caused no spin.
        Vec3 spin{0};
    };
    // Force and Acceleration act over the step, so their results scale with its length; Impulse
    // and VelocityChange do not.
    const float dt = Dt();
    const Case cases[] = {
        {"set velocity, then push",
         kDynamic,
         [](RigidBody& b) {
             // 1 + 4 / 2 = 3: the impulse is divided by the mass of 2.
             b.SetVelocity({1, 0, 0});
             b.AddForce({4, 0, 0}, ForceMode::Impulse);
         },
         {3, 0, 0}},
        {"push, then set velocity",
         kDynamic,
         [](RigidBody& b) {
             b.AddForce({4, 0, 0}, ForceMode::Impulse);
             // Setting the velocity replaces the current one but not the waiting push, so the
             // result is again 1 + 2 = 3.
             b.SetVelocity({1, 0, 0});
         },
         {3, 0, 0}},
        {"make dynamic, then push",
         kKinematic,
         [](RigidBody& b) {
             b.isKinematic = false;
             b.AddForce({2, 0, 0}, ForceMode::VelocityChange);
         },
         {2, 0, 0}},
        {"push, then make dynamic",
         kKinematic,
         [](RigidBody& b) {
             // The body is still kinematic here; the push must be kept, because only its state at
             // the step counts.
             b.AddForce({2, 0, 0}, ForceMode::VelocityChange);
             b.isKinematic = false;
         },
         {2, 0, 0}},
        {"push, then make kinematic",
         kDynamic,
         [](RigidBody& b) {
             b.AddForce({2, 0, 0}, ForceMode::VelocityChange);
             b.isKinematic = true;
         },
         {0, 0, 0}},
        {"change mass, then push",
         kDynamic,
         [](RigidBody& b) {
             b.mass = 4;
             b.AddForce({4, 0, 0}, ForceMode::Impulse);
         },
         {1, 0, 0}},
        {"push, then change mass",
         kDynamic,
         [](RigidBody& b) {
             b.AddForce({0, 0, 40}, ForceMode::Force);
             // The mass at the step counts: 40 / 4 = 10 per second, where the old mass of 2 would
             // give 20.
             b.mass = 4;
         },
         {0, 0, 10 * dt}},
        {"gravity on, then push",
         kDynamic,
         [](RigidBody& b) {
             b.useGravity = true;
             // Acceleration ignores mass and adds to gravity: (3 - 9.81) * dt.
             b.AddForce({0, 3, 0}, ForceMode::Acceleration);
         },
         {0, (3 - 9.81f) * dt, 0}},
        {"pushes add up",
         kDynamic,
         [](RigidBody& b) {
             b.AddForce({1, 0, 0}, ForceMode::VelocityChange);
             b.AddForce({1, 0, 0}, ForceMode::VelocityChange);
             // Modes mix in one sum: 1 + 1 + 2 / 2 = 3.
             b.AddForce({2, 0, 0}, ForceMode::Impulse);
         },
         {3, 0, 0}},
        {"change mass, then push at a point",
         kDynamic,
         [](RigidBody& b) {
             b.mass = 4;
             // The velocity is 1 / 4 = 0.25 along z. The arm (1, 0, 0) crossed with the impulse
             // gives a twist of -1 about y; the inertia for mass 4 is 0.4 * 4 * 0.5 * 0.5 = 0.4,
             // so the spin is -2.5.
             b.AddForceAtPosition({0, 0, 1}, b.Position() + Vec3(1, 0, 0), ForceMode::Impulse);
         },
         {0, 0, 0.25f},
         {0, -2.5f, 0}},
        {"set spin, then twist",
         kDynamic,
         [](RigidBody& b) {
             b.SetAngularVelocity({0, 1, 0});
             b.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
         },
         {0, 0, 0},
         {0, 3, 0}},
        {"twist, then set spin",
         kDynamic,
         [](RigidBody& b) {
             b.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
             b.SetAngularVelocity({0, 1, 0});
         },
         {0, 0, 0},
         {0, 3, 0}},
        {"explosion on a sleeping body",
         kAsleep,
         [](RigidBody& b) {
             // The centre is 3 from the blast with a radius of 6, so half the strength is left: 10
             // * (1 - 3 / 6) / 2 = 2.5, away from the blast.
             b.AddExplosionForce(10, b.Position() - Vec3(3, 0, 0), 6, 0, ForceMode::Impulse);
         },
         {2.5f, 0, 0}},
    };
    std::vector<RigidBody*> bodies;
    float x = 0;
    // Ten units between bodies keep them from touching each other.
    for (const Case& c : cases) bodies.push_back(&Floater(x += 10, c.start == kKinematic));
    PhysicsSteps(1);
    for (size_t i = 0; i < bodies.size(); ++i)
        if (cases[i].start == kAsleep) bodies[i]->Sleep();
    PhysicsSteps(1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (cases[i].start == kAsleep) {
            // Without this the explosion row could pass on a body that was awake all along.
            ASSERT_TRUE(bodies[i]->IsSleeping()) << cases[i].what;
        }
        cases[i].frame(*bodies[i]);
    }
    PhysicsSteps(1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Vec3 v = bodies[i]->Velocity(), w = bodies[i]->AngularVelocity();
        EXPECT_NEAR(glm::length(v - cases[i].velocity), 0, 1e-4f)
            << cases[i].what << ": velocity " << v.x << " " << v.y << " " << v.z;
        EXPECT_NEAR(glm::length(w - cases[i].spin), 0, 1e-4f)
            << cases[i].what << ": spin " << w.x << " " << w.y << " " << w.z;
        EXPECT_FALSE(bodies[i]->IsSleeping()) << cases[i].what;
    }
}

// A push that a body could not take at its step does not come back later.
TEST_F(PushTest, PushesThatCannotActAreForgotten) {
    struct Case {
        const char* what;
        std::function<void(RigidBody&)> between;  // after the push, before the step
        std::function<void(RigidBody&)> after;    // after that step
    };
    const Case cases[] = {
        {"kinematic at the step, dynamic after it", [](RigidBody& b) { b.isKinematic = true; },
         [](RigidBody& b) { b.isKinematic = false; }},
        {"out of the world and back",
         [](RigidBody& b) {
             b.SetEnabled(false);
             // No step runs between the two calls, yet leaving the world must be enough to drop
             // the push.
             b.SetEnabled(true);
         },
         [](RigidBody&) {}},
    };
    for (const Case& c : cases) {
        RigidBody& b = Floater(0, false);
        PhysicsSteps(1);
        b.AddForce({2, 0, 0}, ForceMode::VelocityChange);
        b.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
        c.between(b);
        PhysicsSteps(1);
        c.after(b);
        // The body is dynamic again by now, so a push that had been kept would show up in these
        // steps.
        PhysicsSteps(2);
        EXPECT_EQ(b.Velocity(), Vec3(0)) << c.what;
        EXPECT_EQ(b.AngularVelocity(), Vec3(0)) << c.what;
        EXPECT_NEAR(b.GetTransform().Position().x, 0, 1e-6f) << c.what;
        // The next case puts its body in the same place, so this one has to go first.
        runtime.Destroy(b.GetObject());
        Step();
    }
}

}  // namespace
