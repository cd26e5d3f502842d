/*
 * Checks how a ray hit is turned into a material, a terrain texture and a surface of the
 * SurfaceDetector table. Assets and table are written as JSON into a project directory, the scene
 * is built from a string, and rays are then cast into it, so the answers pass through loading,
 * physics and lookup together. A test that casts has to call UseSurfaceProject first, because that
 * sets the physics pointer Cast uses. Expected surface numbers are positions in the table's list,
 * with -1 for none. The last test loads the game's own assets instead.
 */
#include "kit/effects/surface_detector.h"

#include <string>

#include "engine/assets/json.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "kit/effects/raycast_hit_extensions.h"
#include "support/kit_resources_fixture.h"
#include "support/project_dir.h"

namespace {

using namespace Tarrow;
using engine::LogLevel;
using engine::RayHit;
using engine::Vec3;

// Three quads facing -z at z = 5, side by side along x: sub-mesh 0 over
// x -3..-1, 1 over -1..1, 2 over 1..3.
const char* const kQuads = R"({"class": "Mesh", "name": "Quads", "fields": {
    "vertices": [[-3,-1,5],[-1,-1,5],[-1,1,5],[-3,1,5], [-1,-1,5],[1,-1,5],[1,1,5],[-1,1,5],
                 [1,-1,5],[3,-1,5],[3,1,5],[1,1,5]],
    "subMeshes": [[0,2,1, 0,3,2], [4,6,5, 4,7,6], [8,10,9, 8,11,10]]}})";

// A 10 x 10 terrain of 2 x 2 weight cells and three layers: cell (0, 0) is
// 0.7 grass, (1, 0) half grass half sand, (0, 1) sand, (1, 1) gravel.
const char* const kField = R"({"class": "TerrainData", "name": "Field", "fields": {
    "size": [10, 1, 10], "weightWidth": 2, "weightHeight": 2,
    "layers": [{"texture": "GrassTex"}, {"texture": "SandTex"}, {"texture": "GravelTex"}],
    "weights": [0.7,0.3,0,  0.5,0.5,0,  0.2,0.8,0,  0,0,1]}})";

// The objects stand at least 20 apart along x, so the x of a ray alone picks its target. Wall and
// Block share a mesh of three sub-meshes but list two materials, which leaves sub-mesh 2 without
// one. Crate lists B before A, so an answer of B shows that the first entry was taken and not a
// fixed favourite. BareGround repeats Ground without a Renderer, to show what a terrain answers
// when there is no material to fall back on.
const char* const kScene = R"({"objects": [
    {"name": "Wall", "components": [
        {"class": "MeshCollider", "fields": {"mesh": "Quads"}},
        {"class": "Renderer", "fields": {"sharedMaterials": ["A", "B"]}}]},
    {"name": "Block", "position": [20, 0, 0], "components": [
        {"class": "MeshCollider", "fields": {"mesh": "Quads", "convex": true}},
        {"class": "Renderer", "fields": {"sharedMaterials": ["A", "B"]}}]},
    {"name": "Crate", "position": [40, 0.5, 5], "components": [
        {"class": "BoxCollider"}, {"class": "Renderer", "fields": {"sharedMaterials": ["B", "A"]}}]},
    {"name": "Ghost", "position": [60, 0, 5], "components": [
        {"class": "BoxCollider", "fields": {"isTrigger": true}},
        {"class": "Renderer", "fields": {"sharedMaterials": ["A"]}}]},
    {"name": "Ground", "position": [100, 0, 0], "components": [
        {"class": "TerrainCollider", "fields": {"samplesX": 2, "samplesZ": 2, "heights": [0,0,0,0], "size": [10, 10]}},
        {"class": "Terrain", "fields": {"terrainData": "Field"}},
        {"class": "Renderer", "fields": {"sharedMaterials": ["Dirt"]}}]},
    {"name": "BareGround", "position": [200, 0, 0], "components": [
        {"class": "TerrainCollider", "fields": {"samplesX": 2, "samplesZ": 2, "heights": [0,0,0,0], "size": [10, 10]}},
        {"class": "Terrain", "fields": {"terrainData": "Field"}}]}
]})";

// Stone lists A, Wood an empty entry and B, Grass the grass texture, Twice A
// again, Dirt the dirt material and the sand texture; gravel is nowhere.
const char* const kTable = R"({"surfaces": [
    {"name": "Stone", "materials": ["A"]},
    {"name": "Wood", "materials": [null, "B"]},
    {"name": "Grass", "textures": ["GrassTex"]},
    {"name": "Twice", "materials": ["A"]},
    {"name": "Dirt", "materials": ["Dirt"], "textures": ["SandTex"]}]})";

class SurfaceDetectorTest : public testing_support::KitResourcesTest {
protected:
    // Writes the project files, loads them, then builds the scene, in that order because the scene
    // refers to assets such as "Quads" and "Field" by name. The two assertions on loading and
    // parsing come before the build, so a mistake in the JSON is reported as itself and not as a
    // wrong lookup later.
    void UseSurfaceProject(const char* table) {
        dir.Write("project.json", R"({"scenes": []})");
        // The std::string around the first literal is what lets + join the pieces; two plain
        // literals or char pointers can't be added.
        dir.Write("assets/surfaces.json", std::string(R"({"assets": [
            {"class": "Material", "name": "A"}, {"class": "Material", "name": "B"},
            {"class": "Material", "name": "Dirt"}, {"class": "Texture", "name": "GrassTex"},
            {"class": "Texture", "name": "SandTex"}, {"class": "Texture", "name": "GravelTex"}, )") +
                                              kQuads + ", " + kField + "]}");
        // A null table leaves the resource file out altogether, which is how a test gets a project
        // without a table.
        if (table) dir.Write("resources/SurfaceDetector.json", table);
        physics = &runtime.AddService<engine::PhysicsWorld>(runtime);
        UseProject(dir.Path());
        ASSERT_TRUE(loadErrors.empty()) << ::testing::PrintToString(loadErrors);
        const auto scene = engine::ParseJson(kScene);
        ASSERT_TRUE(scene.Ok()) << scene.Error();
        const auto built = engine::AssetDatabase::BuildScene(runtime, scene.Value(), "surfaces.json");
        ASSERT_TRUE(built.Ok()) << built.Error();
    }
    // The hit of a ray straight down onto the terrains, or along +z onto the walls.
    RayHit Down(float x, float z) { return Cast({x, 5, z}, {0, -1, 0}); }
    // At y 0 the ray would meet the middle of a quad, which lies on the diagonal shared by its two
    // triangles. The mesh tests therefore pass 0.5, which is clearly inside the upper triangle.
    RayHit Ahead(float x, float y = 0) { return Cast({x, y, 0}, {0, 0, 1}); }
    RayHit Cast(Vec3 from, Vec3 direction) {
        RayHit hit;
        // Triggers are included so that a ray can report Ghost at all. A miss fails the test here,
        // but the default hit is still returned and the caller carries on with it.
        EXPECT_TRUE(physics->RayCast(from, direction, hit, 100, engine::kDefaultQueryLayers,
                                     engine::TriggerQuery::Collide));
        return hit;
    }
    std::string MaterialName(const RayHit& hit) { return SurfaceDetector::GetMaterialNameByHit(hit); }

    testing_support::ProjectDir dir{"surfaces"};
    engine::PhysicsWorld* physics = nullptr;
};

TEST_F(SurfaceDetectorTest, AConcaveMeshGivesTheMaterialOfTheSubMeshHoldingTheHitTriangle) {
    UseSurfaceProject(kTable);
    InFrame([&] {
        struct Case {
            float x;
            int triangle;
            const char* material;
            // Position in kTable: Stone 0, Wood 1, Grass 2, Twice 3, Dirt 4.
            int surface;
        };
        // The row at x 22 strikes Block at its local x of 2, the same place that has no material
        // on Wall. The convex flag alone makes the difference: the answer is then the first
        // material, whatever sub-mesh lies there.
        const Case cases[] = {
            {-2, -1, "A", 0},                 // sub-mesh 0; A is under Stone and Twice: the first wins
            {0, -1, "B", 1},                  // sub-mesh 1; Wood's empty entry never matches
            {2, -1, "Unknown Material", -1},  // sub-mesh 2 has no material of its own
            {22, -1, "A", 0},                 // convex: the first material
            {40, -1, "B", 1},                 // a box collider: the first material
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.x);
            const RayHit hit = Ahead(c.x, 0.5f);
            EXPECT_EQ(MaterialName(hit), c.material);
            EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(hit), c.surface);
        }
        // Triangles are numbered through the whole mesh and not afresh for each sub-mesh. Sub-mesh
        // 0 holds triangles 0 and 1, so a hit on sub-mesh 1 has to report 2 or 3.
        const RayHit second = Ahead(0, 0.5f);
        EXPECT_EQ(second.subMesh, 1);
        EXPECT_GE(second.triangleIndex, 2);
        EXPECT_LE(second.triangleIndex, 3);
        EXPECT_EQ(SurfaceDetector::GetSurfaceNameByHit(second), "Wood");
        EXPECT_EQ(SurfaceDetector::GetSurfaceNameByHit(Ahead(2, 0.5f)), "Unknown Surface");
    });
}

TEST_F(SurfaceDetectorTest, ATerrainGivesItsStrongestLayerBeforeAnyMaterial) {
    UseSurfaceProject(kTable);
    InFrame([&] {
        struct Case {
            float x, z;  // on the terrain at x 100
            const char* texture;
            int surface;
        };
        // A cell comes from the offset on the terrain, divided by its size of 10, times 2 cells,
        // rounded and held to the last cell. For x 107 that is 7 / 10 x 2 = 1.4, so cell 1; for z
        // 8 it is 1.6, which rounds to 2 and is held at 1. The GrassTex rows give 2 although
        // Ground's material would give 4, so the texture is asked first and the material decides
        // when the texture leads to no surface.
        const Case cases[] = {
            {101, 1, "GrassTex", 2},          // cell (0, 0): 0.7 grass
            {102.4f, 2.4f, "GrassTex", 2},    // 0.48 cells round down
            {102.5f, 2.5f, "GrassTex", 2},    // halves to even: cell 0
            {107, 1, "Unknown Texture", 4},   // 0.5 / 0.5: no texture, the material (Dirt) decides
            {101, 8, "SandTex", 4},           // textures are looked up before materials
            {109.9f, 9.9f, "GravelTex", 4},   // the far edge reads the last cell; gravel is listed nowhere
            {207, 1, "Unknown Texture", -1},  // no texture and no renderer
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
            const RayHit hit = Down(c.x, c.z);
            EXPECT_EQ(SurfaceDetector::GetTerrainTextureNameByHit(hit), c.texture);
            EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(hit), c.surface);
        }
        EXPECT_EQ(SurfaceDetector::GetCount(), 5);
        EXPECT_EQ(SurfaceDetector::GetNames(),
                  (std::vector<std::string>{"Stone", "Wood", "Grass", "Twice", "Dirt"}));
    });
    // Unknown textures and unlisted surfaces are ordinary answers, so none of the lookups above
    // may log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SurfaceDetectorTest, TriggersAndEmptyHitsFindNothing) {
    UseSurfaceProject(kTable);
    InFrame([&] {
        const RayHit ghost = Ahead(60, 0);
        // Makes sure the ray really met the trigger. Ghost carries material A, which Stone lists,
        // so the -1 below comes from its being a trigger and not from a missing material.
        ASSERT_EQ(ghost.collider->GetObject().Name(), "Ghost");
        EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(ghost), -1);
        EXPECT_EQ(RaycastHitExtensions::GetMaterial(ghost), nullptr);
        // A hit that was never filled in by a ray cast must be accepted by the lookups and
        // answered with none.
        const RayHit none;
        EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(none), -1);
        EXPECT_EQ(RaycastHitExtensions::GetTerrainTexture(none), nullptr);
        EXPECT_EQ(SurfaceDetector::GetSurfaceNameByHit(none), "Unknown Surface");
    });
}

TEST_F(SurfaceDetectorTest, WithoutTheResourceEveryLookupAnswersNoneAndTheErrorIsLoggedOnce) {
    UseSurfaceProject(nullptr);
    InFrame([&] {
        const RayHit stone = Ahead(-2, 0.5f);
        EXPECT_EQ(SurfaceDetector::GetSurfaceIndexByHit(stone), -1);
        EXPECT_EQ(SurfaceDetector::GetSurfaceNameByHit(stone), "Unknown Surface");
        EXPECT_EQ(SurfaceDetector::GetCount(), 0);
        EXPECT_TRUE(SurfaceDetector::GetNames().empty());
        // What is drawn there is still known.
        EXPECT_EQ(MaterialName(stone), "A");
    });
    const auto errors = log.Texts(LogLevel::Error);
    // The four lookups that need the table all ran without it, yet one error is expected: the
    // failed load is remembered and not reported again.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("resource \"SurfaceDetector\" not found"), std::string::npos) << errors[0];
}

TEST_F(SurfaceDetectorTest, ABrokenTableIsRefusedNamingTheFileAndTheField) {
    // "A" exists in the project, but as a Material, so naming it as a texture is an error of type.
    // The fault sits in the second entry, and the count of 0 shows that the whole table is
    // refused, with the Stone entry before it.
    UseSurfaceProject(R"({"surfaces": [{"name": "Stone"}, {"name": "Ice", "textures": ["A"]}]})");
    InFrame([&] { EXPECT_EQ(SurfaceDetector::GetCount(), 0); });
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(dir.Path() + "/resources/SurfaceDetector.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("field 'surfaces[1].textures[0]': asset 'A' is not a"), std::string::npos)
        << errors[0];
}

TEST_F(SurfaceDetectorTest, TheShippedTableNamesTheGamesMaterials) {
    UseProject(SHOOTER_ASSETS_DIR);
    InFrame([&] {
        // The order matters as much as the names, since a surface index is a position in this
        // list: Metal is 3 and Dirt is 5. Reordering the shipped table changes what stored indices
        // mean.
        EXPECT_EQ(SurfaceDetector::GetNames(),
                  (std::vector<std::string>{"Concrete", "Grass", "Wood", "Metal", "Flesh", "Dirt"}));
    });
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
