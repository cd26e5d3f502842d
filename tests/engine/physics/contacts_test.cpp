/*
 * Places, moves, disables and destroys colliders, runs physics steps, and compares the callbacks
 * both sides received with the expected ones. Trigger overlaps are followed as enter, stay and
 * leave, solid contacts as start and end. Recorders collect the events per object, while Journal
 * components share one list so that the order across objects can be checked. Most tests switch
 * gravity off on their balls, so that overlaps change only when the test changes something.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/physics_fixture.h"

using namespace engine;
using testing_support::ContactRecorder;
using testing_support::PhysicsTest;

namespace {

struct ContactTest : PhysicsTest {};

// Writes its object's callbacks, and its own destruction, into a shared list.
struct Journal : Component {
    std::vector<std::string>* out = nullptr;
    void Put(const std::string& s) {
        // Without a list nothing is written. A list that is set must outlive the component, since
        // Destroyed writes to it too.
        if (out) out->push_back(GetObject().Name() + ": " + s);
    }
    void TriggerEnter(Collider& o) override { Put("enter " + o.GetObject().Name()); }
    void TriggerLeave(Collider& o) override { Put("leave " + o.GetObject().Name()); }
    void Destroyed() override { Put("destroyed"); }
};

TEST_F(ContactTest, TriggerMovedOverBodyEntersStaysEveryStepOfOverlapAndLeaves) {
    SceneObject& body = Ball("Body", {0, 0, 0}, 0.5f);
    body.GetComponent<RigidBody>()->useGravity = false;
    auto& bodyLog = body.AddComponent<ContactRecorder>();
    SceneObject& zone = Box("Zone", {-3, 0, 0}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactRecorder>();

    int inside = 0;
    bool wasInside = false;
    for (int i = 0; i < 30; ++i) {
        // Steps of 0.2 from -3.1 pass the limits at -1 and 1 midway (-1.1, then -0.9), so rounding
        // cannot decide whether a step overlaps. Rounds 11 to 20 are inside, ten in all.
        zone.GetTransform().SetPosition({-3.1f + 0.2f * i, 0, 0});
        // Remembers where each log ends, so that only the events of the coming step are compared.
        const size_t bodyBefore = bodyLog.events.size(), zoneBefore = zoneLog.events.size();
        PhysicsSteps(1);
        const bool overlap = std::abs(zone.GetTransform().Position().x) - 1.0f < 0;  // half box + radius
        inside += overlap;
        // Both sides must report the same overlap in the same step, each naming the other.
        for (auto [rec, before] : {std::pair{&bodyLog, bodyBefore}, std::pair{&zoneLog, zoneBefore}}) {
            const std::string other = rec == &bodyLog ? "Zone" : "Body";
            const std::vector<std::string> step(rec->events.begin() + static_cast<std::ptrdiff_t>(before),
                                                rec->events.end());
            std::vector<std::string> expected;
            // The whole list is compared, so a missing, extra or misplaced event fails the step it
            // happened in.
            if (overlap && !wasInside) expected.push_back("enter " + other);
            if (overlap) expected.push_back("stay " + other);  // the step of enter too, after it
            if (!overlap && wasInside) expected.push_back("leave " + other);
            EXPECT_EQ(step, expected) << "step " << i;
        }
        wasInside = overlap;
    }
    // Guards against a pass in which the two never met.
    ASSERT_GT(inside, 3);
    for (auto* rec : {&bodyLog, &zoneLog}) {
        const std::string other = rec == &bodyLog ? "Zone" : "Body";
        EXPECT_EQ(rec->Count("enter " + other), 1);
        EXPECT_EQ(rec->Count("stay " + other), inside);
        EXPECT_EQ(rec->Count("leave " + other), 1);
    }
}

TEST_F(ContactTest, OverlapOfASingleStepStaysOnceBetweenEnterAndLeave) {
    SceneObject& body = Ball("Body", {0, 0, 0}, 0.5f);
    body.GetComponent<RigidBody>()->useGravity = false;
    auto& bodyLog = body.AddComponent<ContactRecorder>();
    SceneObject& zone = Box("Zone", {0, 0, 0}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    PhysicsSteps(1);
    zone.GetTransform().SetPosition({5, 0, 0});
    // The first step brings the leave; the second must add nothing.
    PhysicsSteps(2);
    EXPECT_EQ(bodyLog.events, (std::vector<std::string>{"enter Zone", "stay Zone", "leave Zone"}));
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Body", "stay Body", "leave Body"}));
}

TEST_F(ContactTest, FixedTriggerMovedOntoSeveralBodiesAtOnceEntersEach) {
    // One moving object in reach of a moved trigger is paired directly,
    // several through the broadphase's tree walk: both must find them all.
    SceneObject& zone = Box("Zone", {-20, 0, 0}, {3, 3, 3});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    Box("Wall", {0, 0, 1}, {1, 1, 1});  // fixed: never a pair, never a report
    for (const char* name : {"A", "B", "C"}) {
        // The balls are 0.8 apart with a radius of 0.3, so they do not touch each other, and all
        // lie within the zone's reach of 1.5 to either side.
        SceneObject& ball = Ball(name, {name[0] == 'A' ? -0.8f : (name[0] == 'B' ? 0.0f : 0.8f), 0, 0}, 0.3f);
        ball.GetComponent<RigidBody>()->useGravity = false;
    }
    SceneObject& far = Ball("Far", {10, 0, 0}, 0.3f);
    far.GetComponent<RigidBody>()->useGravity = false;
    // The zone is still far away at x = -20; the overlaps begin only with the move below.
    PhysicsSteps(1);
    zone.GetTransform().SetPosition({0, 0, 0});
    PhysicsSteps(1);
    EXPECT_EQ(zoneLog.events,
              (std::vector<std::string>{"enter A", "stay A", "enter B", "stay B", "enter C", "stay C"}));
    zoneLog.events.clear();
    zone.GetTransform().SetPosition({10, 0, 0});  // onto one body alone
    PhysicsSteps(1);
    EXPECT_EQ(zoneLog.Count("enter Far"), 1);
    // The three old overlaps end in the same step in which the new one begins.
    EXPECT_EQ(zoneLog.Count("leave A") + zoneLog.Count("leave B") + zoneLog.Count("leave C"), 3);
    EXPECT_EQ(zoneLog.Count("enter Wall"), 0);
}

TEST_F(ContactTest, TriggerWithoutAnyBodyStaysSilent) {
    SceneObject& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    auto& rec = wall.AddComponent<ContactRecorder>();
    // The boxes overlap from x = 0 to 0.5, but neither has a body, so nothing may be reported.
    Box("Zone", {0.5f, 0, 0}, {1, 1, 1}).GetComponent<BoxCollider>()->isTrigger = true;
    PhysicsSteps(5);
    EXPECT_TRUE(rec.events.empty());
}

// A start brings the speed they met with and the touching points; the end,
// once they are apart, has no points and the same speed they met with.
TEST_F(ContactTest, CollisionStartCarriesRelativeSpeed) {
    Floor();
    SceneObject& ball = Ball("Ball", {0, 5.5f, 0}, 0.5f);  // falls 5 m
    auto& rec = ball.AddComponent<ContactRecorder>();
    PhysicsSteps(80);
    // The first start is read below, so the test must stop here if there is none.
    ASSERT_EQ(rec.Count("start Floor"), 1);
    const Collision& c = rec.starts.front();
    // A fall of 5 m ends at sqrt(2 * 9.81 * 5), about 9.9 m/s. The fall advances in whole steps,
    // so the speed at contact is only close to that.
    EXPECT_NEAR(c.RelativeSpeed(), std::sqrt(2 * 9.81f * 5), 0.3f);
    // The velocity is that of this ball relative to the floor, hence downwards.
    EXPECT_LT(c.relativeVelocity.y, 0);
    EXPECT_EQ(c.thisCollider, ball.GetComponent<SphereCollider>());
    // The floor has no body, so there is none to name for the other side.
    EXPECT_EQ(c.body, nullptr);
    ASSERT_GT(c.contactCount, 0);
    // The normal points from the floor towards the ball that received the event.
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    // Resting on the floor keeps the collision going without new starts.
    EXPECT_EQ(rec.Count("end Floor"), 0);
    // At 8 m/s the ball needs about 1.6 s to come down again, so the few steps below see it leave
    // but not land.
    ball.GetComponent<RigidBody>()->SetVelocity({0, 8, 0});
    PhysicsSteps(10);
    ASSERT_EQ(rec.Count("end Floor"), 1);
    const Collision& end = rec.ends.front();
    EXPECT_EQ(end.thisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(end.collider, c.collider);
    EXPECT_EQ(end.contactCount, 0);
    // Exactly equal, although the ball now moves upwards: the end repeats the start's value and
    // does not measure again.
    EXPECT_EQ(end.relativeVelocity, c.relativeVelocity);
}

TEST_F(ContactTest, LayerMatrixDecidesWhatCollides) {
    physics.SetLayerCollision(0, 9, false);
    // Asked in the reverse order on purpose: a pair of layers has one setting, whichever comes
    // first.
    EXPECT_FALSE(physics.LayersCollide(9, 0));
    // Turning off one pair must not affect the layer's collisions with itself.
    EXPECT_TRUE(physics.LayersCollide(9, 9));
    Floor();
    SceneObject& ghost = Ball("Ghost", {0, 1, 0}, 0.5f);
    ghost.SetLayer(9);
    SceneObject& solid = Ball("Solid", {3, 1, 0}, 0.5f);
    PhysicsSteps(50);
    // The ghost fell through the floor, while the solid ball beside it rests with its centre one
    // radius up, which shows that the floor itself works.
    EXPECT_LT(ghost.GetTransform().Position().y, -2);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, DisabledColliderLeavesTriggerOnBothSides) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball.GetComponent<RigidBody>()->useGravity = false;
    auto& ballLog = ball.AddComponent<ContactRecorder>();
    PhysicsSteps(2);
    ASSERT_EQ(zoneLog.Count("enter Ball"), 1);

    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    // No step has run since the collider was disabled: both sides must hear of the leave during
    // that call.
    EXPECT_EQ(zoneLog.Count("leave Ball"), 1);
    EXPECT_EQ(ballLog.Count("leave Zone"), 1);
    PhysicsSteps(3);
    // The later steps must not report the same leave again.
    EXPECT_EQ(zoneLog.Count("leave Ball"), 1);
    EXPECT_EQ(zoneLog.Count("stay Ball"), 2);  // both steps of overlap

    ball.GetComponent<SphereCollider>()->SetEnabled(true);
    PhysicsSteps(1);
    // Enabled again while still inside, the ball counts as a new arrival.
    EXPECT_EQ(zoneLog.Count("enter Ball"), 2);
}

TEST_F(ContactTest, DestroyedColliderLeavesAndGetsNothingAfterwards) {
    static std::vector<std::string> journal;  // outlives the runtime, whose teardown still writes to it
    // A static list keeps its entries if the test is run again in the same process.
    journal.clear();
    SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    // Both journals write to the same list, so its order is the order of events across the two
    // objects.
    zone.AddComponent<Journal>().out = &journal;
    SceneObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball.GetComponent<RigidBody>()->useGravity = false;
    ball.AddComponent<Journal>().out = &journal;
    PhysicsSteps(2);
    ASSERT_EQ(std::count(journal.begin(), journal.end(), "Zone: enter Ball"), 1);

    runtime.Destroy(ball);
    PhysicsSteps(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Zone: leave Ball"), 1);
    const auto destroyed = std::find(journal.begin(), journal.end(), "Ball: destroyed");
    ASSERT_NE(destroyed, journal.end());
    // The search begins at the destroyed entry itself, which is why that line is exempt. Any later
    // line starting with "Ball:" would be a callback to a component that is already gone; lines
    // from the zone are allowed.
    for (auto it = destroyed; it != journal.end(); ++it)
        EXPECT_NE(it->rfind("Ball:", 0) == 0 && *it != "Ball: destroyed", true) << *it;
    std::vector<Collider*> found;
    // The query counts triggers too, so a result of 1 also shows that the ball's collider has left
    // the world.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1, found), 1);  // only the zone is left
}

}  // namespace
