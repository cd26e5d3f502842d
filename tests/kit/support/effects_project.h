// Test fixture for the kit's effects: a small project on disk (clips, a
// mixer group for effects, textures, materials, a decal template with a quad
// and a fading material, a particle template, the "GameSettings" and
// "SurfaceDetector" resources) loaded into a runtime with physics, data
// resources and the sound output. Surface 0 is "Stone" (material "stone"),
// surface 1 "Metal" (material "metal"); material "plain" is no surface.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_asset.h"
#include "engine/audio/audio_output.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "support/fixture.h"
#include "support/project_dir.h"
#include "support/rig_project.h"

namespace testing_support {

inline const char* const kEffectsAssets = R"({"assets": [
  {"class": "AudioMixer", "name": "master"},
  {"class": "MixerGroup", "name": "sfx", "fields": {"mixer": "master"}},
  {"class": "AudioClip", "name": "thud", "fields": {"length": 0.4}},
  {"class": "AudioClip", "name": "clang", "fields": {"length": 0.7}},
  {"class": "AudioClip", "name": "long", "fields": {"length": 2}},
  {"class": "Texture", "name": "dust", "fields": {"width": 64, "height": 64}},
  {"class": "Texture", "name": "dents", "fields": {"width": 64, "height": 64}},
  {"class": "Material", "name": "stone"},
  {"class": "Material", "name": "metal"},
  {"class": "Material", "name": "plain"},
  {"class": "Material", "name": "decalFade", "fields": {"color": [1, 1, 1, 1]}}
]})";

inline const char* const kDecalTemplate = R"({"name": "Decal", "object": {
  "name": "Decal",
  "components": [
    {"class": "MeshHolder", "fields": {"primitive": "Quad"}},
    {"class": "Renderer", "fields": {"sharedMaterials": ["decalFade"]}},
    {"class": "Tarrow.HitEffect", "fields": {
       "generic": {"name": "Any", "hitTexture": "dust", "hitSound": "thud"},
       "surfaces": [{"name": "Metal", "index": 1, "hitTexture": "dents", "hitSound": "clang",
                     "hitParticle": "template:Sparks"}]}}]
}})";

inline const char* const kSparksTemplate = R"({"name": "Sparks", "object": {
  "name": "Sparks",
  "components": [{"class": "ParticleSystem", "fields": {"startLifetime": 0.6, "looping": true}}]
}})";

inline const char* const kSurfaceTable = R"({"surfaces": [
  {"name": "Stone", "materials": ["stone"]},
  {"name": "Metal", "materials": ["metal"]}
]})";

class EffectsProjectTest : public RuntimeTest {
protected:
    EffectsProjectTest() {
        dir.Write("project.json", R"({"scenes": []})");
        dir.Write("assets/effects.json", kEffectsAssets);
        dir.Write("templates/decal.json", kDecalTemplate);
        dir.Write("templates/sparks.json", kSparksTemplate);
        dir.Write("resources/GameSettings.json", R"({"sfxOutput": "sfx"})");
        dir.Write("resources/SurfaceDetector.json", kSurfaceTable);
        // The shipped bindings, for tests that play a first-person player through the input manager.
        dir.Write("resources/InputSettings.json", kit_testing::RigProject::ShippedInputSettings());
        physics = &runtime.AddService<engine::PhysicsWorld>(runtime);
        runtime.AddService<engine::Resources>(dir.Path(), &runtime.GetLog(), &runtime.Assets());
        runtime.AddService<engine::AudioOutput>(runtime);
        loadErrors = engine::AssetDatabase(dir.Path()).Load(runtime);
    }

    template <class T>
    T* Asset(const std::string& name) {
        return runtime.Assets().Find<T>(name);
    }
    // The root object of a template.
    engine::SceneObject& Template(const std::string& name) {
        return Asset<engine::TemplateAsset>(name)->Root();
    }
    // A solid box drawn with `material`, 4 x 4 x 0.2 m, facing the origin from z = 5.
    engine::SceneObject& Wall(const std::string& name, const std::string& material,
                              engine::Vec3 position = {0, 0, 5}) {
        engine::SceneObject& o = Create(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::BoxCollider>().size = {4, 4, 0.2f};
        o.AddComponent<engine::Renderer>().sharedMaterials = {Asset<engine::Material>(material)};
        return o;
    }

    ProjectDir dir{"kit_effects"};
    engine::PhysicsWorld* physics = nullptr;
    std::vector<std::string> loadErrors;
};

}  // namespace testing_support
