/*
 * Builds small scenes of boxes, spheres, meshes and terrain and checks what the physics world's
 * ray casts, sphere casts and overlaps report about them. Most expected numbers come from the
 * shapes' faces: a box's near face lies half its size before its centre. Several casts follow
 * directly on creating objects, with no step between, while moved or rescaled objects get a step
 * before they are queried. Refused input and refused shapes are checked through the fixture's log
 * as well as through the empty result.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "support/physics_fixture.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

// Adds nothing to the fixture; the type of its own gives these tests their own suite name.
struct QueryTest : PhysicsTest {};

TEST_F(QueryTest, ProjectileSegmentFindsThinWall) {
    // A 75 m/s projectile covers 1.5 m per 0.02 s step; a 1 cm wall lies inside one segment.
    Box("Wall", {0, 0, 10.7f}, {4, 4, 0.01f});
    // The segment runs from z = 10 to 11.5. The wall is centred at 10.7 and 0.01 thick, so its
    // near face is at 10.7 - 0.005 = 10.695, which is 0.695 from the start.
    const Vec3 from(0, 0, 10.0f);
    RayHit hit;
    ASSERT_TRUE(physics.RayCast(from, kForward, hit, 75.0f * 0.02f));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 0.695f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 10.695f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A box has no triangles to number, so the index stays at -1.
    EXPECT_EQ(hit.triangleIndex, -1);
    EXPECT_FALSE(hit.isTrigger);
    // The segment before it finds nothing.
    EXPECT_FALSE(physics.RayCast(from - Vec3(0, 0, 1.5f), kForward, hit, 1.5f));
}

// A caller inside its own colliders passes over them, and over what it
// carries: a plain collider, and a body whose colliders sit on child objects
// (a compound). Everything else is hit as before, also on the same layer.
TEST_F(QueryTest, CastsPassOverTheCollidersBelowTheIgnoredTransform) {
    // Along +z, Self ends at 0.5, CarriedPart begins at 0.95, CarriedOtherPart at 1.65 and Wall at
    // 3.9, so a cast that passes over one shape meets the next in that order.
    SceneObject& self = Box("Self", {0, 0, 0}, {1, 1, 1});
    SceneObject& carried = Create("Carried", &self.GetTransform());
    carried.AddComponent<RigidBody>().useGravity = false;
    Box("CarriedPart", {0, 0, 1.2f}, {0.5f, 0.5f, 0.5f}, &carried.GetTransform());
    Box("CarriedOtherPart", {0, 0, 1.9f}, {0.5f, 0.5f, 0.5f}, &carried.GetTransform());
    Box("Wall", {0, 0, 4}, {2, 2, 0.2f});
    const Transform* none = nullptr;
    const Transform* own = &self.GetTransform();
    struct Case {
        const Transform* ignore;
        // Ignoring Self's transform covers Carried too, since it is a child. Ignoring Carried
        // alone gives the same answers, because Self is not hit by a ray that starts inside it.
        const char* first;
    } cases[] = {{none, "CarriedPart"}, {own, "Wall"}, {&carried.GetTransform(), "Wall"}};
    for (const Case& c : cases) {
        const char* what = c.ignore ? c.ignore->GetObject().Name().c_str() : "nothing ignored";
        RayHit hit;
        // From the middle of Self, which a ray starting in it does not hit.
        ASSERT_TRUE(physics.RayCast({0, 0, 0}, kForward, hit, 10, kDefaultQueryLayers, TriggerQuery::Ignore,
                                    c.ignore))
            << what;
        EXPECT_EQ(hit.collider->GetObject().Name(), c.first) << what;
        std::vector<RayHit> all;
        physics.RayCastAll({0, 0, 0}, kForward, all, 10, kDefaultQueryLayers, TriggerQuery::Ignore, c.ignore);
        ASSERT_FALSE(all.empty()) << what;
        EXPECT_EQ(all.front().collider->GetObject().Name(), c.first) << what;
        EXPECT_EQ(all.back().collider->GetObject().Name(), "Wall") << what;
        // With nothing ignored the hits are the two carried parts and the wall: colliders of one
        // compound body are reported apart. With either transform ignored the wall alone is left.
        EXPECT_EQ(all.size(), c.ignore ? 1u : 3u) << what;
    }
    // The sphere, radius 0.3, starts wholly inside Self, whose half size is 0.5, and the cast goes
    // on to CarriedPart even with no transform ignored.
    RayHit hit;
    ASSERT_TRUE(
        physics.SphereCast({0, 0, 0}, 0.3f, kForward, hit, 10, kDefaultQueryLayers, TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider->GetObject().Name(), "CarriedPart");
    ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.3f, kForward, hit, 10, kDefaultQueryLayers,
                                   TriggerQuery::Ignore, own));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Wall");
}

// The three boxes stand one behind the other with near faces at 1.25 (Eight), 2.5 (Ignored) and
// 4.5 (Plain), so the name of the first hit tells which layers a mask let through.
TEST_F(QueryTest, LayerMasks) {
    SceneObject& plain = Box("Plain", {0, 0, 5}, {1, 1, 1});
    SceneObject& ignored = Box("Ignored", {0, 0, 3}, {1, 1, 1});
    SceneObject& eight = Box("Eight", {0, 0, 1.5f}, {0.5f, 0.5f, 0.5f});
    plain.SetLayer(0);
    ignored.SetLayer(kIgnoreRayCastLayer);
    eight.SetLayer(8);
    // With layer 8 masked out, a mask of all other layers finds Ignored, while the default mask
    // goes on to Plain: the default leaves the ignore layer out, but a caller who names that layer
    // still gets it.
    struct Case {
        uint32_t mask;
        const char* first;
    } cases[] = {
        {kDefaultQueryLayers, "Eight"}, {kAllLayers, "Eight"},
        {~(1u << 8), "Ignored"},        {kDefaultQueryLayers & ~(1u << 8), "Plain"},
        {1u << 2, "Ignored"},           {1u << 5, nullptr},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool found = physics.RayCast({0, 0, 0}, kForward, hit, 100, c.mask);
        // A null name stands for a miss; no box is on layer 5. The hit is read in the other branch
        // alone, after the assertion that something was found.
        if (!c.first) {
            EXPECT_FALSE(found) << std::hex << c.mask;
        } else {
            ASSERT_TRUE(found) << std::hex << c.mask;
            EXPECT_EQ(hit.collider->GetObject().Name(), c.first) << std::hex << c.mask;
        }
    }
}

TEST_F(QueryTest, HitReportsOwningBodyTransformElseOwnObject) {
    SceneObject& parent = Create("Parent");
    parent.GetTransform().SetPosition({0, 0, 5});
    // The body sits on the parent and the collider on the child, so the hit has to name two
    // different objects: the child's collider, and the parent's transform and body.
    parent.AddComponent<RigidBody>().useGravity = false;
    SceneObject& child = Box("Child", {0, 0, 5}, {1, 1, 1}, &parent.GetTransform());
    SceneObject& loose = Create("LooseParent");
    loose.GetTransform().SetPosition({3, 0, 5});
    // Box takes a world position even when given a parent. Read as local, {3, 0, 5} under
    // LooseParent would put the child at x = 6, and the ray along x = 3 would miss it.
    SceneObject& looseChild = Box("LooseChild", {3, 0, 5}, {1, 1, 1}, &loose.GetTransform());

    RayHit hit;
    ASSERT_TRUE(physics.RayCast({0, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.collider, child.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, &parent.GetTransform());
    EXPECT_EQ(hit.body, parent.GetComponent<RigidBody>());
    EXPECT_EQ(hit.collider->AttachedBody(), parent.GetComponent<RigidBody>());

    ASSERT_TRUE(physics.RayCast({3, 0, 0}, kForward, hit));
    // With no body above the collider, the transform is that of the collider's own object, not of
    // its parent.
    EXPECT_EQ(hit.transform, &looseChild.GetTransform());
    EXPECT_EQ(hit.body, nullptr);
}

TEST_F(QueryTest, SphereCastAndOverlapFindOnlyWhatIsInReach) {
    Box("Near", {0, 0, 4}, {1, 1, 1});
    Box("Offset", {1.2f, 0, 8}, {1, 1, 1});  // missed by a ray, touched by a 0.8 m sphere
    Box("Far", {0, 0, 30}, {1, 1, 1});

    RayHit hit;
    ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.25f, kForward, hit, 10));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Near");
    // The distance is how far the sphere's centre travels until contact: Near's face is at z =
    // 3.5, less the radius 0.25 gives 3.25.
    EXPECT_NEAR(hit.distance, 3.25f, 0.02f);
    // Starting at z = 6 leaves Near behind, 1.5 away and out of the 0.8 radius. Offset's side is
    // at x = 1.2 - 0.5 = 0.7, inside that radius but off the ray's line, so the ray cast below
    // misses it.
    ASSERT_TRUE(physics.SphereCast({0, 0, 6}, 0.8f, kForward, hit, 10));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Offset");
    EXPECT_FALSE(physics.RayCast({0, 0, 6}, kForward, hit, 10));
    EXPECT_FALSE(physics.SphereCast({0, 0, 12}, 0.8f, kForward, hit, 10));  // Far is beyond the distance

    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapSphere({0, 0, 6}, 1.6f, found), 1);  // reaches Near's face at z 4.5
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetObject().Name(), "Near");
    // Offset's nearest edge, at x = 0.7 and z = 7.5, is sqrt(0.49 + 2.25), about 1.66, from the
    // centre. That is just outside the 1.6 sphere above and inside this one; a radius of 1.4 falls
    // short of Near's 1.5 as well.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 6}, 2.5f, found), 2);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 6}, 1.4f, found), 0);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 6}, 2.5f, found, ~1u), 0);  // layer 0 masked out
}

TEST_F(QueryTest, RayCastAllIsSortedAndTriggersFollowTheChoice) {
    // The boxes are created out of distance order, so a list in creation order would fail the
    // checks below.
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    SceneObject& trig = Box("T", {0, 0, 6}, {1, 1, 1});
    trig.GetComponent<BoxCollider>()->isTrigger = true;

    std::vector<RayHit> hits;
    // Without a trigger argument the query follows the world's triggersInQueries, which lets T in
    // here. An explicit Ignore drops T whatever that setting is.
    ASSERT_EQ(physics.RayCastAll({0, 0, 0}, kForward, hits, 100), 3);
    EXPECT_EQ(hits[0].collider->GetObject().Name(), "A");
    EXPECT_EQ(hits[1].collider->GetObject().Name(), "T");
    EXPECT_TRUE(hits[1].isTrigger);
    EXPECT_EQ(hits[2].collider->GetObject().Name(), "C");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);

    EXPECT_EQ(physics.RayCastAll({0, 0, 0}, kForward, hits, 100, kDefaultQueryLayers, TriggerQuery::Ignore),
              2);
    // With the setting off, the default query drops the trigger, while an explicit Collide still
    // finds it.
    physics.triggersInQueries = false;
    EXPECT_EQ(physics.RayCastAll({0, 0, 0}, kForward, hits, 100), 2);
    // Starting at z = 4.5 puts A behind the ray, so T's face at 5.5 is the nearest thing ahead.
    RayHit hit;
    ASSERT_TRUE(
        physics.RayCast({0, 0, 4.5f}, kForward, hit, 100, kDefaultQueryLayers, TriggerQuery::Collide));
    EXPECT_EQ(hit.collider->GetObject().Name(), "T");
}

TEST_F(QueryTest, ConcaveMeshReportsTriangleIndexAcrossSubMeshes) {
    auto& mesh = runtime.Assets().Add<Mesh>("quads");
    // Two quads facing -z: the first at z 2 (x in [-1, 0]), the second at z 2 (x in [0, 1]),
    // with an empty sub-mesh between them that must not shift the second one's numbers.
    mesh.vertices = {{-1, -1, 2}, {0, -1, 2}, {0, 1, 2}, {-1, 1, 2},
                     {0, -1, 2},  {1, -1, 2}, {1, 1, 2}, {0, 1, 2}};
    // Sub-mesh 0 holds triangles 0 and 1 and the empty one holds none, so sub-mesh 2 begins at
    // number 2.
    mesh.subMeshes = {{0, 1, 2, 0, 2, 3}, {}, {4, 5, 6, 4, 6, 7}};
    SceneObject& o = Create("Mesh");
    // The mesh is assigned after the component is added and no step follows, so the cast below
    // must see the collider with the mesh it has by then.
    o.AddComponent<MeshCollider>().mesh = &mesh;

    RayHit hit;
    // The second quad's diagonal is at y = 0.5 where x = 0.75. A ray at y = -0.5 is below it, in
    // {4, 5, 6}, the first triangle of that sub-mesh and number 2 overall.
    ASSERT_TRUE(physics.RayCast({0.75f, -0.5f, 0}, kForward, hit));
    EXPECT_EQ(hit.subMesh, 2);
    EXPECT_EQ(hit.triangleIndex, 2);
    // The first quad's diagonal is at y = -0.5 where x = -0.75, so y = 0.5 is above it, in {0, 2,
    // 3}, which is number 1.
    ASSERT_TRUE(physics.RayCast({-0.75f, 0.5f, 0}, kForward, hit));
    EXPECT_EQ(hit.subMesh, 0);
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

TEST_F(QueryTest, TerrainHeightFieldCarriesItsCornerAtTheObject) {
    SceneObject& o = Create("Terrain");
    o.GetTransform().SetPosition({10, 0, 10});
    auto& t = o.AddComponent<TerrainCollider>();
    // Three samples over 20 m are 10 m apart. With the corner at (10, 10) the field covers 10 to
    // 30 on both axes, and the middle sample stands at (20, 20).
    t.samplesX = 3;
    t.samplesZ = 3;
    t.size = {20, 20};
    t.heights = {0, 0, 0, 0, 4, 0, 0, 0, 0};  // a peak in the middle
    RayHit hit;
    ASSERT_TRUE(physics.RayCast({20, 50, 20}, -kUp, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, -1);
    // One metre in from the corner on both axes is a tenth of a cell. The surface there is at most
    // 0.1 * 4 = 0.4 high, whichever way the cell is split into triangles.
    ASSERT_TRUE(physics.RayCast({11, 50, 11}, -kUp, hit));
    EXPECT_LT(hit.point.y, 0.5f);
    // A field centred on the object would cover 0 to 20 and be hit at (5, 5); the miss shows that
    // the object marks the corner.
    EXPECT_FALSE(physics.RayCast({5, 50, 5}, -kUp, hit));  // outside the field
}

TEST_F(QueryTest, BadInputLogsAndFindsNothing) {
    // A wide box straight ahead, so a miss below comes from refusing the input and not from an
    // empty scene.
    Box("Target", {0, 0, 5}, {10, 10, 1});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float distance;
    } rays[] = {
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 10},   {"nan direction", {0, 0, 0}, {nan, 0, 1}, 10},
        {"infinite origin", {inf, 0, 0}, kForward, 10}, {"nan distance", {0, 0, 0}, kForward, nan},
        {"negative distance", {0, 0, 0}, kForward, -1},
    };
    for (const Case& c : rays) {
        log.Clear();
        RayHit hit;
        EXPECT_FALSE(physics.RayCast(c.origin, c.direction, hit, c.distance)) << c.name;
        // Counted before the sphere cast runs, on a log cleared for this case, so the single entry
        // belongs to the ray cast.
        EXPECT_EQ(log.CountContaining("PhysicsWorld::RayCast"), 1) << c.name;
        EXPECT_FALSE(physics.SphereCast(c.origin, 0.5f, c.direction, hit, c.distance)) << c.name;
    }
    log.Clear();
    RayHit hit;
    std::vector<Collider*> found;
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, -1, kForward, hit, 10));
    EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, -1, found), 0);
    // One entry from the sphere cast and one from the overlap. A radius of exactly 0 is allowed by
    // this message, unlike a sphere collider's own radius, which must be above 0.
    EXPECT_EQ(log.CountContaining("radius must be 0 or more"), 2);
    // The good form of the same query does hit.
    EXPECT_TRUE(physics.RayCast({0, 0, 0}, kForward, hit, inf));
}

TEST_F(QueryTest, BadShapesLogAndStayOutOfTheWorld) {
    auto& empty = runtime.Assets().Add<Mesh>("empty");
    SceneObject& m = Create("NoTriangles");
    m.AddComponent<MeshCollider>().mesh = &empty;
    SceneObject& missing = Create("NoMesh");
    missing.AddComponent<MeshCollider>();
    SceneObject& s = Create("NegativeSphere");
    s.AddComponent<SphereCollider>().radius = -1;
    PhysicsSteps(1);
    // One entry is for the mesh without triangles and one for the collider with no mesh at all;
    // both cases share the message.
    EXPECT_EQ(log.CountContaining("the mesh has no triangles"), 2);
    EXPECT_EQ(log.CountContaining("radius must be above 0"), 1);
    EXPECT_FALSE(m.GetComponent<MeshCollider>()->InWorld());
    RayHit hit;
    // The ray runs through the origin, where the three objects stand, so any of their shapes in
    // the world would be hit.
    EXPECT_FALSE(physics.RayCast({0, 0, -5}, kForward, hit));
}

TEST_F(QueryTest, CollidersFollowTheirObjectsAndLeaveWhenDestroyed) {
    SceneObject& box = Box("Box", {0, 0, 5}, {1, 1, 1});
    RayHit hit;
    ASSERT_TRUE(physics.RayCast({0, 0, 0}, kForward, hit));

    // The move is followed by a step before the queries: the old place must then be empty and the
    // new one filled.
    box.GetTransform().SetPosition({3, 0, 5});
    PhysicsSteps(1);
    EXPECT_FALSE(physics.RayCast({0, 0, 0}, kForward, hit));
    ASSERT_TRUE(physics.RayCast({3, 0, 0}, kForward, hit));

    // Switching the object off and on again shows in queries at once, with no step between.
    box.SetActive(false);
    EXPECT_FALSE(physics.RayCast({3, 0, 0}, kForward, hit));
    box.SetActive(true);
    EXPECT_TRUE(physics.RayCast({3, 0, 0}, kForward, hit));

    // A collider added to an existing object joins too.
    SceneObject& later = Create("Later");
    later.GetTransform().SetPosition({-3, 0, 5});
    later.AddComponent<SphereCollider>();
    EXPECT_TRUE(physics.RayCast({-3, 0, 0}, kForward, hit));

    runtime.Destroy(box);
    EXPECT_TRUE(physics.RayCast({3, 0, 0}, kForward, hit));  // still there until the frame ends
    Step();
    EXPECT_FALSE(physics.RayCast({3, 0, 0}, kForward, hit));
    // Destroys the collider alone; its object stays. Like an object, a component leaves when the
    // step ends the frame.
    runtime.Destroy(*later.GetComponent<SphereCollider>());
    Step();
    EXPECT_FALSE(physics.RayCast({-3, 0, 0}, kForward, hit));
}

TEST_F(QueryTest, AColliderAfterARejoinedOneFollowsInTheSameStep) {
    // Rescaling makes a collider leave and join again; the one after it in
    // the world's list must still catch up with its own move in that step.
    SceneObject& grown = Box("Grown", {0, 0, 5}, {1, 1, 1});
    // Must be created after Grown, so that it comes later in the world's list than the collider
    // that rejoins.
    SceneObject& moved = Box("Moved", {3, 0, 5}, {1, 1, 1});
    PhysicsSteps(1);
    grown.GetTransform().SetLocalScale({2, 2, 2});
    moved.GetTransform().SetPosition({6, 0, 5});
    PhysicsSteps(1);
    // Half of size 1 times scale 2 gives an extent of 1.0.
    EXPECT_NEAR(grown.GetComponent<BoxCollider>()->GetBounds().extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(moved.GetComponent<BoxCollider>()->GetBounds().center.x, 6.0f, 1e-4f);
    RayHit hit;
    // The bounds above are what the colliders report; these casts check that the world's own copy
    // moved too, from x = 3 to x = 6.
    EXPECT_TRUE(physics.RayCast({6, 0, 0}, kForward, hit));
    EXPECT_FALSE(physics.RayCast({3, 0, 0}, kForward, hit));
}

}  // namespace
