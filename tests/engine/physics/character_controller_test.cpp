/*
 * Moves a character capsule through small scenes of boxes and checks the flags that Move returns,
 * where the feet end up and which colliders were hit. The fixture sets the player just above a
 * floor and runs one frame before each test. Tests of plain walking call Move alone; those with
 * triggers or loose bodies also run a physics step after each Move, so that the world can respond.
 */
#include "support/physics_fixture.h"

using namespace engine;
using testing_support::ContactRecorder;
using testing_support::PhysicsTest;

namespace {

// Logs each reported hit by name, repeats included, and on request pushes the body that was hit.
struct HitLog : Component, ControllerHitHandler {
    std::vector<std::string> names;
    bool push = false;
    void ControllerHit(const engine::ControllerHit& hit) override {
        names.push_back(hit.collider->GetObject().Name());
        // A collider without a body is logged but not pushed.
        if (RigidBody* b = hit.collider->AttachedBody(); push && b)
            b->AddForceAtPosition(hit.moveDirection * 2.0f, hit.point, ForceMode::VelocityChange);
    }
};

struct ControllerTest : PhysicsTest {
    ControllerTest() {
        Floor();
        SceneObject& o = Create("Player");
        o.GetTransform().SetPosition({0, 0.05f, 0});
        cc = &o.AddComponent<CharacterController>();
        cc->center = {0, 1, 0};  // feet at the object's origin
        hits = &o.AddComponent<HitLog>();
        Step();
    }
    Vec3 Feet() const { return cc->GetTransform().Position(); }
    // Walks in steps of `step` with a little gravity, `n` times.
    uint32_t Walk(Vec3 step, int n) {
        uint32_t all = 0;
        // The flags of all moves are combined, so a side hit in any one of them shows in the
        // result. The downward part keeps the feet pressed to the ground.
        for (int i = 0; i < n; ++i) all |= cc->Move(step + Vec3(0, -0.1f, 0));
        return all;
    }
    CharacterController* cc = nullptr;
    HitLog* hits = nullptr;
};

TEST_F(ControllerTest, WalksOnTheGround) {
    EXPECT_EQ(cc->Move({0, -0.5f, 0}), kCollidedBelow);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet().y, cc->skinWidth, 0.01f);
    const uint32_t flags = Walk({0.2f, 0, 0}, 10);
    // Equality also proves that the flat floor never counted as a side hit.
    EXPECT_EQ(flags, kCollidedBelow);
    EXPECT_NEAR(Feet().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Feet().y, cc->skinWidth, 0.01f);
    EXPECT_TRUE(cc->IsGrounded());
    // The speed is the last move divided by the frame's time, not by the physics step.
    EXPECT_NEAR(cc->Velocity().x, 0.2f / runtime.GetTime().Delta(), 1e-2f);
    EXPECT_EQ(hits->names.front(), "Floor");

    // Walking off into the air: no floor, no ground.
    cc->GetTransform().SetPosition({0, 5, 0});
    EXPECT_EQ(cc->Move({0.1f, -0.1f, 0}), kCollidedNone);
    EXPECT_FALSE(cc->IsGrounded());
}

TEST_F(ControllerTest, SlidesAlongAWallAndReportsSides) {
    Box("Wall", {3, 1, 0}, {1, 2, 20});
    cc->Move({0, -0.5f, 0});
    // Drops the hits of the landing, so that only the next move is examined.
    hits->names.clear();
    const uint32_t flags = cc->Move({4, -0.1f, 2});
    EXPECT_EQ(flags, kCollidedSides | kCollidedBelow);
    // The wall's near face is at 3 - 0.5 = 2.5; the capsule stops its radius and skin short of
    // that.
    EXPECT_NEAR(Feet().x, 2.5f - cc->radius - cc->skinWidth, 0.02f);
    EXPECT_GT(Feet().z, 1.5f);  // slid along the wall
    EXPECT_NE(std::find(hits->names.begin(), hits->names.end(), "Wall"), hits->names.end());
}

TEST_F(ControllerTest, ClimbsSmallStepsOnlyAndStopsUnderCeilings) {
    // The top is at 0.1 + 0.1 = 0.2, and the box spans x from 2 to 4, so a walk of 30 * 0.1 = 3
    // ends on top of it.
    Box("Step", {3, 0.1f, 0}, {2, 0.2f, 4});
    Box("Ledge", {3, 0.25f, 6}, {2, 0.5f, 4});
    Walk({0.1f, 0, 0}, 30);
    EXPECT_GT(Feet().x, 2.5f);
    EXPECT_NEAR(Feet().y, 0.2f + cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->IsGrounded());

    // Over to the lane of the ledge, which spans z from 4 to 8 and is 0.5 high.
    cc->GetTransform().SetPosition({0, 0.05f, 6});
    const uint32_t flags = Walk({0.1f, 0, 0}, 30);
    EXPECT_LE(Feet().x, 1.5f + 1e-3f);  // 0.5 m is above the step offset
    EXPECT_LT(Feet().y, 0.1f);
    EXPECT_TRUE(flags & kCollidedSides);

    cc->GetTransform().SetPosition({-5, 0.05f, 0});
    Box("Ceiling", {-5, 2.3f, 0}, {2, 0.2f, 2});  // underside at 2.2
    cc->Move({0, -0.1f, 0});
    const uint32_t up = cc->Move({0, 1, 0});
    EXPECT_TRUE(up & kCollidedAbove);
    EXPECT_LT(Feet().y + cc->height, 2.2f);
    EXPECT_GT(Feet().y + cc->height, 2.1f);
}

TEST_F(ControllerTest, EntersAndLeavesTriggers) {
    SceneObject& zone = Box("Zone", {3, 1, 0}, {1, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& rec = cc->GetObject().AddComponent<ContactRecorder>();
    // 40 moves of 0.15 cover 6 units, well past the zone's far side at 3.5.
    for (int i = 0; i < 40; ++i) {
        cc->Move({0.15f, -0.1f, 0});
        PhysicsSteps(1);
    }
    EXPECT_GT(Feet().x, 5);  // walked through
    EXPECT_EQ(rec.Count("enter Zone"), 1);
    EXPECT_EQ(rec.Count("leave Zone"), 1);
    EXPECT_GT(rec.Count("stay Zone"), 0);
}

TEST_F(ControllerTest, PushesBodiesItTouches) {
    SceneObject& crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});
    crate.AddComponent<RigidBody>();
    hits->push = true;
    // Lets the crate settle first, so that the baseline holds no movement of its own.
    PhysicsSteps(5);
    const float before = crate.GetTransform().Position().x;
    for (int i = 0; i < 20; ++i) {
        cc->Move({0.1f, -0.1f, 0});
        PhysicsSteps(1);
    }
    EXPECT_GT(crate.GetTransform().Position().x, before + 0.2f);
}

TEST_F(ControllerTest, SettableShape) {
    cc->SetRadius(0.3f);
    cc->SetHeight(1.0f);
    const Bounds b = cc->GetBounds();
    EXPECT_NEAR(b.extents.x, 0.3f, 1e-3f);
    // Half of the full height of 1, caps included.
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-3f);
    cc->SetRadius(-1);
    EXPECT_TRUE(log.Contains("radius must be above 0"));
    // A refused value leaves the old one in place.
    EXPECT_EQ(cc->radius, 0.3f);
}

// A crouch changes the shape every frame: in place, so the capsule stays
// in a trigger it is inside and meets the world at its new size at once.
TEST_F(ControllerTest, ResizesInPlaceKeepingItsTriggers) {
    SceneObject& zone = Box("Zone", {0, 1, 0}, {3, 3, 3});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Box("Ceiling", {0, 2, 3}, {2, 0.4f, 2});  // underside 1.8 m up, beside the zone's middle
    auto& rec = cc->GetObject().AddComponent<ContactRecorder>();
    // The capsule must be inside the zone before the resizing starts.
    PhysicsSteps(2);
    for (int i = 0; i < 10; ++i) {
        // The centre drops by half of what the height loses, so the feet stay put: the last round
        // gives height 1.28 and centre 0.64.
        cc->SetHeightAndCenter(2 - 0.08f * static_cast<float>(i), {0, 1 - 0.04f * static_cast<float>(i), 0});
        PhysicsSteps(1);
    }
    EXPECT_EQ(rec.Count("enter Zone"), 1);
    // Taking the capsule out and adding it again would show here as a leave and a second enter.
    EXPECT_EQ(rec.Count("leave Zone"), 0);
    const Bounds b = cc->GetBounds();
    EXPECT_NEAR(b.Max().y - b.Min().y, 2 - 0.72f, 1e-3f);
    // 1.28 m high now: under the ceiling that stopped it at 2 m.
    Walk({0, 0, 0.1f}, 30);
    // The ceiling begins at z = 2, so this is well underneath it.
    EXPECT_GT(Feet().z, 2.5f);

    cc->SetHeightAndCenter(-1, {0, 1, 0});
    EXPECT_TRUE(log.Contains("height must be 0 or more and the centre finite"));
    EXPECT_NEAR(cc->height, 1.28f, 1e-5f);
}

}  // namespace
