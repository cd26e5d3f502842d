/*
 * Checks the render components' data and rules without drawing anything: materials and meshes that
 * are shared until asked for, camera choice and projection, particle timing, primitive shapes,
 * terrain maps and lights. Renderer and MeshHolder work alike: each starts on a shared asset, and
 * the first GetMaterial() or GetMesh() swaps in a copy of its own, so edits stay with one object.
 * Tests that destroy objects step the runtime before going on, because destruction is deferred.
 */
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain_data.h"
#include "support/fixture.h"

namespace {

using namespace engine;
using RenderTest = testing_support::RuntimeTest;

TEST_F(RenderTest, MaterialInstanceIsTheRenderersOwn) {
    auto& shared = runtime.Assets().Add<Material>("Wall");
    shared.color = Color::White();
    auto& a = Create("A").AddComponent<Renderer>();
    auto& b = Create("B").AddComponent<Renderer>();
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    // The first call makes the copy and also puts it in place of the shared material, which is why
    // SharedMaterial() returns the copy below. Later calls return that same copy.
    Material& mine = a.GetMaterial();
    mine.color = Color::Clear();
    EXPECT_NE(&mine, &shared);
    EXPECT_EQ(shared.color, Color::White());
    // This check has an effect: asking b for its material gives b an instance too, so b no longer
    // points at the shared one afterwards.
    EXPECT_EQ(b.GetMaterial().color, Color::White());
    EXPECT_EQ(&a.GetMaterial(), &mine) << "asked again, the same instance";
    EXPECT_EQ(a.SharedMaterial().Get(), &mine);
    EXPECT_NE(b.SharedMaterial().Get(), &shared) << "b asked for its material too";

    // A copy of the object gets its own instance of what it copied.
    SceneObject& copy = runtime.Copy(a.GetObject());
    // The copy starts from a's edited colour, Clear, and not from the White of the asset both
    // began with.
    Material& copied = copy.GetComponent<Renderer>()->GetMaterial();
    EXPECT_NE(&copied, &mine);
    EXPECT_EQ(copied.color, Color::Clear());
}

TEST_F(RenderTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    struct Case {
        const char* what;
        bool tagged, enabled, active;
        bool isMain;
    };
    const Case cases[] = {
        {"tagged and enabled", true, true, true, true},
        {"untagged", false, true, true, false},
        {"disabled", true, false, true, false},
        {"on an inactive object", true, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Guards against a fallback: when the tagged camera does not qualify, Main must return
        // null and not this one.
        SceneObject& decoy = Create("Decoy");  // an enabled camera without the tag
        decoy.AddComponent<Camera>();
        SceneObject& o = Create("Cam");
        auto& cam = o.AddComponent<Camera>();
        if (k.tagged) o.SetTag("MainCamera");
        cam.SetEnabled(k.enabled);
        o.SetActive(k.active);
        EXPECT_EQ(Camera::Main(runtime) == &cam, k.isMain);
        if (!k.isMain) {
            EXPECT_EQ(Camera::Main(runtime), nullptr);
        }
        // Destroyed objects go during the step. Without it, the first case's tagged camera would
        // still be there to answer for the next.
        runtime.Destroy(o);
        runtime.Destroy(decoy);
        Step();
    }
}

TEST_F(RenderTest, CamerasDrawInAscendingDepthEachSeeingItsLayers) {
    auto camera = [&](const char* name, float depth) -> Camera& {
        auto& c = Create(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    };
    Camera& weapon = camera("Weapon", 1);
    Camera& world = camera("World", 0);
    Camera& overlay = camera("Overlay", 1);  // same depth as the weapon's, later in the scene
    // At depth -1 this camera would be drawn first and Gone, at depth 2, last, so either one would
    // show in the order if it were not left out.
    Camera& off = camera("Off", -1);
    off.SetEnabled(false);
    Camera& gone = camera("Gone", 2);
    gone.GetObject().SetActive(false);

    // Starts with a stale entry in the list to show that the call clears what it is given.
    std::vector<const Camera*> order{&off};  // replaced, not appended to
    Camera::InDrawOrder(runtime, order);
    EXPECT_EQ(order, (std::vector<const Camera*>{&world, &weapon, &overlay}));

    EXPECT_EQ(world.clearMode, CameraClear::Sky);
    EXPECT_TRUE(world.Sees(0) && world.Sees(8) && world.Sees(31)) << "every layer by default";
    weapon.cullingMask = LayerMask::Of(8);
    EXPECT_TRUE(weapon.Sees(8));
    EXPECT_FALSE(weapon.Sees(0));
    EXPECT_FALSE(weapon.Sees(-1)) << "no such layer";
}

TEST_F(RenderTest, ScreenRaysAndScreenPointsAgree) {
    SceneObject& o = Create("Cam");
    o.GetTransform().SetPosition({1, 2, 3});
    o.GetTransform().SetRotation(math::Euler(10, 30, 0));
    auto& cam = o.AddComponent<Camera>();
    const Vec2 screen(800, 600);
    const ViewRay centre = cam.RayThroughScreen(screen * 0.5f, screen);
    // The middle of the screen must look straight along the camera's forward axis; a dot product
    // of 1 between unit vectors means the same direction.
    EXPECT_NEAR(glm::dot(centre.direction, o.GetTransform().Forward()), 1.0f, 1e-5f);

    for (const Vec2 p : {Vec2(100, 50), Vec2(790, 590), Vec2(400, 300)}) {
        const ViewRay r = cam.RayThroughScreen(p, screen);
        // Goes from pixel to ray to a point 7 along it and back to a pixel, which must be the one
        // it began with. A positive z marks a point in front of the camera.
        const Vec3 s = cam.ScreenPointOf(r.origin + r.direction * 7.0f, screen);
        EXPECT_NEAR(s.x, p.x, 1e-2f);
        EXPECT_NEAR(s.y, p.y, 1e-2f);
        EXPECT_GT(s.z, 0);
    }
    // A wider view maps the same point nearer the centre.
    const Vec3 ahead = o.GetTransform().ToWorldPoint({1, 0, 5});
    const float narrow = cam.ScreenPointOf(ahead, screen).x;
    cam.fieldOfView = 90;
    EXPECT_LT(cam.ScreenPointOf(ahead, screen).x, narrow);
}

TEST_F(RenderTest, ParticleSystemPlaysForItsDurationUnlessLooping) {
    SceneObject& o = Create("Flash");
    // The object is off while the fields are set, so the system starts playing with these values
    // and not with its defaults.
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.looping = false;
    p.duration = 0.5f;
    p.startLifetime = 0.2f;
    o.SetActive(true);
    EXPECT_TRUE(p.IsPlaying()) << "plays on creation";
    Simulate(0.45f);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_GT(p.EmittedCount(), 0);
    // Now at 0.55 s, past the duration of 0.5. Particles emitted just before the end live 0.2 s
    // more, until about 0.7, so the system is alive but not playing; the next 0.25 s take it to
    // 0.8, past the last of them.
    Simulate(0.1f);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive()) << "the last particles are still alive";
    Simulate(0.25f);
    EXPECT_FALSE(p.IsAlive());

    p.looping = true;
    p.Play();
    // Four times the duration, long enough to show that a looping system does not end by itself.
    Simulate(2);
    EXPECT_TRUE(p.IsPlaying());
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
}

TEST_F(RenderTest, MeshInstanceLeavesTheSharedMeshAlone) {
    auto& shared = runtime.Assets().Add<Mesh>("Decal");
    shared.BuildPrimitive(PrimitiveShape::Quad);
    // The corner order is part of what is checked: entry 3, edited below, is (1, 1).
    const std::vector<Vec2> quad{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(shared.uv, quad);
    auto& holder = Create("Decal").AddComponent<MeshHolder>();
    holder.sharedMesh = &shared;
    Mesh* mine = holder.GetMesh();
    ASSERT_NE(mine, nullptr);
    mine->uv[3] = {0.5f, 0.5f};
    EXPECT_EQ(shared.uv, quad);
    EXPECT_EQ(holder.GetMesh(), mine);

    // With no mesh to copy, GetMesh() returns null and makes nothing.
    EXPECT_EQ(Create("Empty").AddComponent<MeshHolder>().GetMesh(), nullptr);
}

TEST_F(RenderTest, CopiesDrawOnePrimitiveMeshUntilOneIsEdited) {
    // A dormant template, as the game's zombies and decals are copied from.
    ObjectTree tree;
    // Just the primitive's kind is set on the template; the mesh itself is first looked for on the
    // copies.
    tree.Add("Decal").AddComponent<MeshHolder>().primitive = PrimitiveShape::Quad;
    SceneObject& a = runtime.Copy(tree.Root());
    SceneObject& b = runtime.Copy(tree.Root());
    auto& holderA = *a.GetComponent<MeshHolder>();
    auto& holderB = *b.GetComponent<MeshHolder>();
    // Read through sharedMesh on purpose: GetMesh() would give the holder its own copy and end the
    // sharing under test.
    const Mesh* quad = holderA.sharedMesh.Get();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad, SharedPrimitive(PrimitiveShape::Quad));
    EXPECT_EQ(quad->TriangleCount(), 2u);
    EXPECT_EQ(holderB.sharedMesh.Get(), quad) << "the second copy builds nothing";
    // Has to come before the edit below, while a still draws the shared quad.
    EXPECT_EQ(runtime.Copy(a).GetComponent<MeshHolder>()->sharedMesh.Get(), quad) << "nor a copy of a copy";

    // Editing one copy's mesh leaves the shared data and every other copy alone.
    Mesh* mine = holderA.GetMesh();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, quad);
    EXPECT_TRUE(holderA.OwnsMesh());
    // As with materials, the holder's shared pointer now leads to its own copy, so whatever reads
    // sharedMesh sees the edit.
    EXPECT_EQ(holderA.sharedMesh.Get(), mine);
    mine->uv[3] = {0.5f, 0.5f};
    EXPECT_EQ(quad->uv[3], Vec2(1, 1));
    EXPECT_EQ(holderB.sharedMesh.Get(), quad);
    EXPECT_FALSE(holderB.OwnsMesh());

    // A copy of the edited object starts from the edited mesh; its own edits stay its own.
    Mesh* copied = runtime.Copy(a).GetComponent<MeshHolder>()->GetMesh();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, mine);
    EXPECT_EQ(copied->uv[3], Vec2(0.5f, 0.5f));
    copied->uv[3] = {0.25f, 0.25f};
    EXPECT_EQ(mine->uv[3], Vec2(0.5f, 0.5f));

    EXPECT_EQ(SharedPrimitive(PrimitiveShape::None), nullptr);
}

TEST_F(RenderTest, TrianglesAreNumberedAcrossSubMeshes) {
    Mesh m;
    m.SetTriangles({0, 1, 2}, 0);
    // Setting sub-mesh 2 directly grows the list to three.
    m.SetTriangles({2, 1, 3, 3, 1, 4}, 2);  // sub-mesh 1 stays empty
    EXPECT_EQ(m.SubMeshCount(), 3u);
    EXPECT_EQ(m.Triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3, 3, 1, 4}));
    int t[3];
    // Sub-mesh 0 has triangle 0, the empty one has none, and sub-mesh 2 has 1 and 2, so number 2
    // is its second triangle. Number 3 is one past the end and returns false.
    ASSERT_TRUE(m.Triangle(2, t));
    EXPECT_EQ((std::vector<int>{t[0], t[1], t[2]}), (std::vector<int>{3, 1, 4}));
    EXPECT_FALSE(m.Triangle(3, t));
}

TEST_F(RenderTest, PrimitivesAreIndexedAndSized) {
    for (auto shape : {PrimitiveShape::Cube, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                       PrimitiveShape::Cylinder, PrimitiveShape::Plane, PrimitiveShape::Quad}) {
        SCOPED_TRACE(static_cast<int>(shape));
        Mesh m;
        m.BuildPrimitive(shape);
        ASSERT_GT(m.TriangleCount(), 0u);
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        EXPECT_EQ(m.uv.size(), m.vertices.size());
        // An index outside the vertex list would make whoever draws or collides with the mesh read
        // past its end.
        for (int i : m.Triangles()) ASSERT_LT(static_cast<size_t>(i), m.vertices.size());
        // Starts inside out, so the first vertex replaces both bounds.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& v : m.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
        // Capsules and cylinders are 2 high, while spheres and cubes are 1 across.
        if (shape == PrimitiveShape::Capsule || shape == PrimitiveShape::Cylinder) {
            EXPECT_NEAR(hi.y - lo.y, 2, 1e-4f);
        }
        if (shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Cube) {
            EXPECT_NEAR(hi.x - lo.x, 1, 1e-4f);
        }
    }
}

TEST_F(RenderTest, TerrainWeightsAndHeightsClampToTheMap) {
    TerrainData d;
    d.size = {10, 5, 20};
    d.layers = {{"grass", {}}, {"sand", {}}};
    d.SetWeightMapSize(4, 4);
    // A new weight map gives the first layer full weight, so an unpainted terrain shows it
    // everywhere.
    EXPECT_FLOAT_EQ(d.Weight(2, 2, 0), 1);
    d.SetWeight(3, 3, 0, 0.3f);
    d.SetWeight(3, 3, 1, 0.7f);
    EXPECT_FLOAT_EQ(d.Weight(4, 9, 1), 0.7f) << "past the edge reads the last cell";
    // There are just two layers, so asking for layer 5 gives 0 instead of reading outside the map.
    EXPECT_FLOAT_EQ(d.Weight(0, 0, 5), 0);
    // Weights are clamped to 1 when set.
    d.SetWeight(0, 0, 1, 3);
    EXPECT_FLOAT_EQ(d.Weight(0, 0, 1), 1);

    // Three samples over a width of 10 stand at x = 0, 5 and 10. Raising the last column to 1, the
    // full height of 5, makes a slope from 0 at x = 5 to 5 at x = 10, so x = 7.5 gives 2.5.
    d.SetHeightResolution(3);
    d.SetHeight(2, 0, 1);
    d.SetHeight(2, 1, 1);
    d.SetHeight(2, 2, 1);
    EXPECT_NEAR(d.SampleHeight(7.5f, 10), 2.5f, 1e-5f);  // halfway up the slope of 5
    // A position beyond the terrain takes the height at its edge, here the raised column's 5.
    EXPECT_NEAR(d.SampleHeight(50, 10), 5, 1e-5f);
}

TEST_F(RenderTest, LightIsOnWhileEnabled) {
    auto& light = Create("Muzzle").AddComponent<Light>();
    // The object stays active throughout, so the component's own switch alone decides the answer.
    light.SetEnabled(false);
    EXPECT_FALSE(light.IsActiveAndEnabled());
    light.SetEnabled(true);
    EXPECT_TRUE(light.IsActiveAndEnabled());
}

}  // namespace
