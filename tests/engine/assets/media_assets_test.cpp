/*
 * Loads a small project from JSON through AssetDatabase and checks that media assets and
 * components get their values and act on them as the runtime steps. The asset and scene texts hang
 * together by name: components refer to assets, assets to each other, and the test finds objects
 * and assets by the same names. In the first test order counts: assets load before the scene, and
 * the frames stepped for the animator are part of the clip's time later on. The second test loads
 * a table of faulty assets one by one, and each must give a single error that names the asset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"
#include "support/fixture.h"
#include "support/project_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

// The test's numbers come from here. The group sfx names its mixer before master is listed, so a
// link cannot depend on list order, and bob gives its key at 1 s before the one at 0. The heights
// of land are shares of the size's height 5, two rows of two: 0, 0 at z = 0 and 1, 1 at z = 10. It
// gives a size for its weight map but no weights, while meadow gives both.
const char* kAssets = R"({"assets": [
  {"class": "AudioClip", "name": "shot", "fields": {"length": 0.5}},
  {"class": "MixerGroup", "name": "sfx", "fields": {"mixer": "master"}},
  {"class": "AudioMixer", "name": "master", "fields": {"parameters": [{"name": "musicVolume", "value": -6}]}},
  {"class": "AnimationClip", "name": "bob", "fields": {"length": 1, "wrapMode": "Loop", "tracks": [
     {"path": "", "animateRotation": false,
      "keys": [{"time": 1, "position": [0, 1, 0]}, {"time": 0, "position": [0, 0, 0]}]}]}},
  {"class": "AnimatorController", "name": "legs", "fields": {
     "parameters": [{"name": "go", "type": "Trigger"}, {"name": "pace", "type": "Float", "defaultValue": 2}],
     "states": [{"name": "idle"}, {"name": "run", "length": 0.5, "speedParameter": "pace"}],
     "transitions": [{"from": "idle", "to": "run", "conditions": [{"parameter": "go", "mode": "IsTrue"}]}]}},
  {"class": "Material", "name": "red", "fields": {"color": "#FF0000"}},
  {"class": "Mesh", "name": "tri", "fields": {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "subMeshes": [[0, 1, 2]]}},
  {"class": "Mesh", "name": "box", "fields": {"primitive": "Cube"}},
  {"class": "TerrainData", "name": "land", "fields": {"size": [10, 5, 10], "heightResolution": 2,
     "heights": [0, 0, 1, 1], "layers": [{"textureName": "grass"}], "weightWidth": 4, "weightHeight": 4}},
  {"class": "TerrainData", "name": "meadow", "fields": {"layers": [{"textureName": "grass"}, {"textureName": "sand"}],
     "weightWidth": 2, "weightHeight": 1, "weights": [0.25, 0.75, 1, 0]}}
]})";

const char* kLevel = R"({"objects": [
  {"name": "Walker", "components": [
     {"class": "Animator", "fields": {"controller": "legs"}},
     {"class": "ClipPlayer", "fields": {"clip": "bob", "wrapMode": "Once", "culling": "AlwaysRun"}}]},
  {"name": "Speaker", "components": [{"class": "AudioSource", "fields": {"clip": "shot", "output": "sfx", "loop": true}}]},
  {"name": "Body", "components": [
     {"class": "Renderer", "fields": {"sharedMaterials": ["red"], "shadowCasting": "ShadowsOnly"}},
     {"class": "MeshHolder", "fields": {"sharedMesh": "box"}}]},
  {"name": "Ball", "components": [{"class": "MeshHolder", "fields": {"primitive": "Sphere"}}]},
  {"name": "Ground", "components": [{"class": "Terrain", "fields": {"terrainData": "land"}}]},
  {"name": "Eye", "components": [{"class": "Camera", "fields": {"fieldOfView": 40, "farClip": 200}}]},
  {"name": "Sun", "components": [{"class": "Light", "fields": {"kind": "Directional", "intensity": 2}}]},
  {"name": "Sparks", "components": [{"class": "ParticleSystem", "fields": {"looping": false, "emissionRate": 4}}]}
]})";

class MediaAssetsTest : public testing_support::RuntimeTest {
protected:
    // Null when the object is missing as well as when it lacks the component, so one check after
    // the lookups covers both.
    template <class T>
    T* Get(const char* object) {
        SceneObject* o = runtime.FindObject(object);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(MediaAssetsTest, EveryMediaAssetAndComponentLoadsFromDataAndWorks) {
    testing_support::ProjectDir p("media_assets");
    p.Write("project.json", R"({"scenes": [{"name": "Level", "file": "scenes/level.json"}]})");
    p.Write("assets/media.json", kAssets);
    p.Write("scenes/level.json", kLevel);
    engine::AssetDatabase db(p.Path());
    // Load returns its errors. Comparing with an empty list, rather than asking for empty(),
    // prints them when the test fails.
    ASSERT_EQ(db.Load(runtime), std::vector<std::string>{});
    // 0 is the position in the project's scene list. The assets must be loaded by now, since the
    // scene's fields refer to them by name.
    ASSERT_TRUE(runtime.LoadSceneNow(0)) << ::testing::PrintToString(log.Texts());
    auto* animator = Get<engine::Animator>("Walker");
    auto* player = Get<engine::ClipPlayer>("Walker");
    auto* source = Get<engine::AudioSource>("Speaker");
    auto* renderer = Get<engine::Renderer>("Body");
    auto* box = Get<engine::MeshHolder>("Body");
    auto* ball = Get<engine::MeshHolder>("Ball");
    auto* terrain = Get<engine::Terrain>("Ground");
    auto* camera = Get<engine::Camera>("Eye");
    auto* light = Get<engine::Light>("Sun");
    auto* sparks = Get<engine::ParticleSystem>("Sparks");
    // Stops the test here if any lookup failed, because all of these pointers are used below.
    ASSERT_TRUE(animator && player && source && renderer && box && ball && terrain && camera && light &&
                sparks);

    // Animator: the transition fires on its trigger, and the state's speed reads its parameter.
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_EQ(animator->GetFloat("pace"), 2);
    animator->SetTrigger("go");
    // The transition gives no duration, and after this one frame the animator is expected to be in
    // run already.
    Step();
    EXPECT_TRUE(animator->IsInState("run"));
    Step(15);  // a quarter second at 2 x speed through a half-second state
    // run takes its speed from pace, so 0.25 s counts as 0.5 s of a 0.5 s state: 1.0. At speed 1
    // it would be 0.5.
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 0.05f);

    // Clip keys were given out of order; the clip's own Loop beats the player's Once.
    EXPECT_EQ(player->culling, engine::ClipCulling::AlwaysRun);
    // Only the stored field is checked here. That it gives way to the clip's mode shows below:
    // with Once the 1 s clip would have ended before 1.5 s.
    EXPECT_EQ(player->wrapMode, engine::WrapMode::Once);
    // The 16 frames are the Step() and Step(15) above. A step added or removed there must be
    // counted here too, or the height below no longer fits.
    Simulate(1.5f - 16.0f / 60);  // 1.5 s since the clip started: half-way through its second loop
    EXPECT_TRUE(player->IsPlaying("bob"));
    // 0.5 s into the loop lies half-way between height 0 at 0 s and height 1 at 1 s. The track's
    // path is empty, and it moves the player's own object.
    EXPECT_NEAR(runtime.FindObject("Walker")->GetTransform().LocalPosition().y, 0.5f, 0.05f);

    // Audio: the group joined the mixer listed after it, and the mixer answers for its parameter.
    auto* master = runtime.Assets().Find<engine::AudioMixer>("master");
    ASSERT_TRUE(master);
    float volume = 0;
    // The result says whether the mixer has the parameter; the value comes back through the second
    // argument.
    EXPECT_TRUE(master->GetFloat("musicVolume", volume));
    EXPECT_EQ(volume, -6);
    // The link is checked from both ends: the mixer finds the very group that the source outputs
    // to, and that group points back to the mixer.
    EXPECT_EQ(master->FindGroup("sfx"), source->output.Get());
    EXPECT_EQ(source->output->mixer.Get(), master);
    EXPECT_EQ(source->clip->length, 0.5f);
    // Nothing here calls Play on the source: it plays because the scene was loaded, and goes on
    // past the clip's 0.5 s because loop is set.
    EXPECT_TRUE(source->IsPlaying() && source->loop);

    // Render: material colour, shadow mode, meshes from data and from a primitive.
    ASSERT_TRUE(renderer->SharedMaterial());
    // FF is 255, which becomes 1.0 in the material's colour, and 00 becomes 0.
    EXPECT_EQ(renderer->SharedMaterial()->color.r, 1.0f);
    EXPECT_EQ(renderer->SharedMaterial()->color.g, 0.0f);
    EXPECT_EQ(renderer->shadowCasting, engine::ShadowCasting::ShadowsOnly);
    // Six faces of two triangles each. The asset gives only the primitive's name and no vertices.
    EXPECT_EQ(box->sharedMesh->TriangleCount(), 12u);  // a cube built when the asset loaded
    // Read through GetMesh() and not sharedMesh, since Ball has no mesh asset. The count is left
    // open, because it depends on how finely the sphere is divided.
    EXPECT_GT(ball->GetMesh()->TriangleCount(), 0u);
    EXPECT_EQ(runtime.Assets().Find<engine::Mesh>("tri")->TriangleCount(), 1u);

    // Terrain: heights rise from 0 at z = 0 to full height at z = 10; the weight map fits its layer.
    EXPECT_NEAR(terrain->SampleHeight({5, 0, 5}), 2.5f, 1e-4f);
    // The second row holds 1, and 1 x the size's height 5 = 5. Half-way between the rows the share
    // is 0.5, which gives the 2.5 above.
    EXPECT_NEAR(terrain->SampleHeight({5, 0, 10}), 5.0f, 1e-4f);
    const engine::TerrainData& land = *terrain->terrainData;
    EXPECT_EQ(land.WeightWidth(), 4);
    EXPECT_EQ(land.LayerCount(), 1);
    // The last cell of the 4 x 4 map. As land lists no weights, its only layer must cover the cell
    // in full.
    EXPECT_EQ(land.Weight(3, 3, 0), 1.0f);
    // Weights as the data gives them: cells along x, each cell's layers in order.
    const auto* meadow = runtime.Assets().Find<engine::TerrainData>("meadow");
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->Weight(0, 0, 0), 0.25f);
    EXPECT_EQ(meadow->Weight(0, 0, 1), 0.75f);
    // With two layers, cell x = 1 starts at index 1 x 2 = 2 of the list 0.25, 0.75, 1, 0, so its
    // layers read 1 and 0. Were the list sorted by layer first, this would be 0.75.
    EXPECT_EQ(meadow->Weight(1, 0, 0), 1.0f);
    EXPECT_EQ(meadow->Weight(1, 0, 1), 0.0f);

    EXPECT_EQ(camera->fieldOfView, 40);
    EXPECT_EQ(camera->farClip, 200);
    EXPECT_EQ(light->kind, engine::LightKind::Directional);
    EXPECT_EQ(light->intensity, 2);
    EXPECT_FALSE(sparks->looping);
    EXPECT_EQ(sparks->emissionRate, 4);

    // Enumerations are written back by name too.
    const std::string dump = engine::ToJsonText(engine::AssetDatabase::DumpScene(runtime));
    // The space after the colon is part of the search, so these two checks also depend on the
    // layout that ToJsonText writes.
    EXPECT_NE(dump.find("\"kind\": \"Directional\""), std::string::npos);
    EXPECT_NE(dump.find("\"shadowCasting\": \"ShadowsOnly\""), std::string::npos);
}

// One faulty asset: what labels a failing case, asset is the JSON object that goes alone into an
// assets file, and every entry of messageParts must occur in the one error, in any order.
struct BadAsset {
    const char* what;
    std::string asset;
    std::vector<const char*> messageParts;
};

// The comma goes before every element but the first: 2 gives [{"textureName": "t"},
// {"textureName": "t"}] and 0 gives [].
std::string TerrainLayers(int count) {
    std::string layers = "[";
    for (int i = 0; i < count; ++i) layers += i ? R"(, {"textureName": "t"})" : R"({"textureName": "t"})";
    return layers + "]";
}

// EmptyLists(2) is [[], []]. As sub-meshes these hold no indices, so 257 of them break the limit
// on their number and no rule about indices.
std::string EmptyLists(int count) {
    std::string lists = "[";
    for (int i = 0; i < count; ++i) lists += i ? ", []" : "[]";
    return lists + "]";
}

// Some parts carry a sum to keep in step with the data: heightResolution 3 needs 3 x 3 = 9
// heights, and 2 x 2 cells with 2 layers need 8 weights. 4097 is the widest map allowed and 4097 x
// 4097 = 16785409 the most weights, so that map fits with one layer and is refused with two,
// though its width and its layer count are each within their limits. With 200 layers the layer
// limit of 32 must answer first.
const BadAsset kBad[] = {
    {"unknown class",
     R"({"class": "Sound", "name": "boom"})",
     {"asset 'boom'", "unknown asset class 'Sound'"}},
    {"unknown field",
     R"({"class": "AudioClip", "name": "boom", "fields": {"lenght": 1}})",
     {"asset 'boom'", "field 'lenght'"}},
    {"wrong enum name",
     R"({"class": "AnimationClip", "name": "bob", "fields": {"wrapMode": "Forever"}})",
     {"asset 'bob'", "field 'wrapMode'", "'Forever'"}},
    {"wrong enum name in a record",
     R"({"class": "AnimatorController", "name": "legs", "fields": {"parameters": [{"name": "go", "type": "Flag"}]}})",
     {"asset 'legs'", "field 'parameters[0].type'", "'Flag'"}},
    {"transition to an unknown state",
     R"({"class": "AnimatorController", "name": "legs", "fields": {"states": [{"name": "idle"}],
         "transitions": [{"from": "idle", "to": "rnu"}]}})",
     {"asset 'legs'", "field 'transitions[0].to'", "'rnu'"}},
    {"condition on an unknown parameter",
     R"({"class": "AnimatorController", "name": "legs", "fields": {"states": [{"name": "idle"}],
         "transitions": [{"fromAnyState": true, "to": "idle", "conditions": [{"parameter": "og"}]}]}})",
     {"asset 'legs'", "field 'transitions[0].conditions[0].parameter'", "'og'"}},
    {"parameter exposed twice",
     R"({"class": "AudioMixer", "name": "master", "fields": {"parameters": [{"name": "v"}, {"name": "v"}]}})",
     {"asset 'master'", "field 'parameters[1]'"}},
    {"mesh index past its vertices",
     R"({"class": "Mesh", "name": "tri", "fields": {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "subMeshes": [[0, 1, 3]]}})",
     {"asset 'tri'", "field 'subMeshes[0]'", "index 3"}},
    {"mesh with a primitive and vertices",
     R"({"class": "Mesh", "name": "box", "fields": {"primitive": "Cube", "vertices": [[0, 0, 0]]}})",
     {"asset 'box'", "field 'primitive'"}},
    {"terrain heights that do not fill the grid",
     R"({"class": "TerrainData", "name": "land", "fields": {"heightResolution": 3, "heights": [0, 1]}})",
     {"asset 'land'", "field 'heights'", "9"}},
    // Sizes that would cost gigabytes are refused before anything is made.
    {"terrain with a huge weight map and layer count",
     R"({"class": "TerrainData", "name": "land", "fields": {"weightWidth": 4097, "weightHeight": 4097, "layers": )" +
         TerrainLayers(200) + "}}",
     {"asset 'land'", "field 'layers'", "at most 32 elements, found 200"}},
    {"terrain whose weight map at its layer count is too large",
     R"({"class": "TerrainData", "name": "land", "fields": {"weightWidth": 4097, "weightHeight": 4097, "layers": )" +
         TerrainLayers(2) + "}}",
     {"asset 'land'", "4097 x 4097 cells x 2 layers = 33570818 weights, more than 16785409"}},
    {"terrain weight map too wide",
     R"({"class": "TerrainData", "name": "land", "fields": {"weightWidth": 100000, "weightHeight": 1}})",
     {"asset 'land'", "field 'weightWidth'", "from 0 to 4097, found 100000"}},
    {"terrain height map too fine",
     R"({"class": "TerrainData", "name": "land", "fields": {"heightResolution": 1000000}})",
     {"asset 'land'", "field 'heightResolution'", "found 1000000"}},
    {"negative terrain size",
     R"({"class": "TerrainData", "name": "land", "fields": {"size": [100, -30, 100]}})",
     {"asset 'land'", "field 'size'", "above 0, found -30"}},
    {"terrain weights that do not fill the map",
     R"({"class": "TerrainData", "name": "land", "fields": {"weightWidth": 2, "weightHeight": 2,
         "layers": [{"textureName": "a"}, {"textureName": "b"}], "weights": [1, 0, 1, 0]}})",
     {"asset 'land'", "field 'weights'", "2 x 2 x layers = 8 values, found 4"}},
    {"terrain weight above 1",
     R"({"class": "TerrainData", "name": "land", "fields": {"weights": [1.5]}})",
     {"asset 'land'", "field 'weights[0]'", "from 0 to 1, found 1.5"}},
    {"texture too wide",
     R"({"class": "Texture", "name": "icon", "fields": {"width": 1000000, "height": 64}})",
     {"asset 'icon'", "field 'width'", "from 0 to 16384"}},
    {"mesh with too many sub-meshes",
     R"({"class": "Mesh", "name": "tri", "fields": {"subMeshes": )" + EmptyLists(257) + "}}",
     {"asset 'tri'", "at most 256 sub-meshes, found 257"}},
};

TEST_F(MediaAssetsTest, BadAssetDataIsRefusedNamingTheAssetAndTheField) {
    for (const BadAsset& c : kBad) {
        testing_support::ProjectDir p("media_assets");
        p.Write("project.json", R"({"scenes": []})");
        // The case's object becomes the only entry of the file, so an error can come from nothing
        // else.
        p.Write("assets/bad.json", R"({"assets": [)" + c.asset + "]}");
        // A new runtime for each case instead of the fixture's: names such as land and legs come
        // back in several cases and must not meet an asset left by an earlier one.
        engine::Runtime rt;
        rt.SetConsoleEcho(false);
        const std::vector<std::string> errors = engine::AssetDatabase(p.Path()).Load(rt);
        // One fault must give one error and no follow-ups. It is an ASSERT because errors[0] is
        // read below.
        ASSERT_EQ(errors.size(), 1u) << c.what << ": " << ::testing::PrintToString(errors);
        // The parts are looked for separately, so the wording between them may change without
        // breaking the table.
        for (const char* part : c.messageParts)
            EXPECT_NE(errors[0].find(part), std::string::npos) << c.what << ": " << errors[0];
    }
}

}  // namespace
