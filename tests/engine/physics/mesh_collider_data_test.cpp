/*
 * Writes a small project to disk, loads its assets into the runtime, builds a scene from parsed
 * JSON and checks what a mesh collider makes of the asset it names. The order matters: assets load
 * first because the scene refers to them by name. One test follows the mesh through to ray hits,
 * the other checks that a name of the wrong asset class fails the build with a full error path.
 */
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "support/physics_fixture.h"
#include "support/project_dir.h"

namespace {

using namespace engine;

using MeshColliderDataTest = testing_support::PhysicsTest;

// A mesh asset of two quads facing -z at z = 3 (sub-mesh 0 left of x = 0,
// sub-mesh 1 right of it) under a concave mesh collider, as scene data gives them.
TEST_F(MeshColliderDataTest, AMeshColliderTakesItsMeshWithSubMeshesFromSceneData) {
    testing_support::ProjectDir p("mesh_collider");
    p.Write("project.json", R"({"scenes": []})");
    p.Write("assets/meshes.json", R"({"assets": [{"class": "Mesh", "name": "Panels", "fields": {
        "vertices": [[-2,-1,3],[0,-1,3],[0,1,3],[-2,1,3], [0,-1,3],[2,-1,3],[2,1,3],[0,1,3]],
        "subMeshes": [[0,2,1, 0,3,2], [4,6,5, 4,7,6]]}}]})");
    ASSERT_TRUE(AssetDatabase(p.Path()).Load(runtime).empty());
    const auto scene = ParseJson(R"({"objects": [{"name": "Panels", "components": [
        {"class": "MeshCollider", "fields": {"mesh": "Panels"}}]}]})");
    ASSERT_TRUE(AssetDatabase::BuildScene(runtime, scene.Value(), "panels.json").Ok());
    Step();
    const auto* collider = runtime.FindObject("Panels")->GetComponent<MeshCollider>();
    ASSERT_TRUE(collider->InWorld());
    EXPECT_EQ(collider->mesh->Name(), "Panels");
    struct Case {
        float x;
        int subMesh, firstTriangle;  // the hit is one of the sub-mesh's two triangles
    };
    // Triangle numbers run on across sub-meshes, so with two triangles in sub-mesh 0 the ray at x
    // = 1 must report 2 or 3. At y = 0.3 each ray keeps off its quad's diagonal, which passes y =
    // 0 there.
    for (const Case& c : {Case{-1, 0, 0}, Case{1, 1, 2}}) {
        RayHit hit;
        ASSERT_TRUE(physics.RayCast({c.x, 0.3f, 0}, {0, 0, 1}, hit)) << c.x;
        EXPECT_EQ(hit.subMesh, c.subMesh) << c.x;
        EXPECT_GE(hit.triangleIndex, c.firstTriangle) << c.x;
        EXPECT_LE(hit.triangleIndex, c.firstTriangle + 1) << c.x;
        EXPECT_NEAR(hit.distance, 3, 1e-4f);
    }
}

TEST_F(MeshColliderDataTest, AMeshColliderNamingAnotherKindOfAssetIsRefused) {
    testing_support::ProjectDir p("mesh_collider");
    p.Write("project.json", R"({"scenes": []})");
    p.Write("assets/a.json", R"({"assets": [{"class": "Material", "name": "Stone"}]})");
    ASSERT_TRUE(AssetDatabase(p.Path()).Load(runtime).empty());
    const auto scene = ParseJson(R"({"objects": [{"name": "Wall", "components": [
        {"class": "MeshCollider", "fields": {"mesh": "Stone"}}]}]})");
    const Result<> built = AssetDatabase::BuildScene(runtime, scene.Value(), "wall.json");
    ASSERT_FALSE(built.Ok());
    // The text stops after "is not a", so the test pins file, object, component, field and asset
    // name but leaves the wording of the expected kind open.
    EXPECT_NE(built.Error().find(
                  "wall.json: object 'Wall', component 'MeshCollider': field 'mesh': asset 'Stone' is not a"),
              std::string::npos)
        << built.Error();
}

}  // namespace
