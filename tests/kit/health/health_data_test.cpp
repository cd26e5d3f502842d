/*
 * Loads a small project written to a folder by the test, builds a scene from JSON text on top of
 * it, and reads the component fields back through their C++ accessors. The project has to be
 * loaded before the scene is built, because the scene's fields refer to the clip and the templates
 * by name. A second scene with an out-of-range value checks that building fails with a message
 * that points to the field.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "kit/health/character.h"
#include "kit/health/debris.h"
#include "kit/health/respawner.h"
#include "support/kit_fixture.h"
#include "support/project_dir.h"

namespace {

using HealthDataTest = kit_testing::KitTest;

// Drops and death objects name templates the way every template reference
// does, so a pick-up's template fits the same field.
TEST_F(HealthDataTest, SceneDataSetsTheHealthKindsByTheKitsClassNames) {
    testing_support::ProjectDir dir("kit_health");
    dir.Write("project.json", R"({"scenes": []})");
    dir.Write("assets/clips.json",
              R"({"assets": [{"class": "AudioClip", "name": "die", "fields": {"length": 1}}]})");
    dir.Write("templates/medkit.json", R"({"name": "Medkit", "object": {"name": "Medkit"}})");
    dir.Write("templates/crate_debris.json", R"({"name": "CrateDebris", "object": {"name": "CrateDebris",
        "components": [{"class": "Tarrow.Debris", "fields": {"lifetime": 3, "force": 0.5, "crashSound": "die"}}]}})");
    // An empty result means the load had nothing to report; the test stops here otherwise, since
    // the scene below needs these names.
    ASSERT_TRUE(engine::AssetDatabase(dir.Path()).Load(runtime).empty());
    const engine::Result<engine::Data> valid = engine::ParseJson(R"({"objects": [
      {"id": "npc", "name": "Npc", "components": [
        {"class": "Tarrow.Character", "fields": {"maxHealth": 200, "currentHealth": 150, "armorType": "Heavy",
          "regeneration": true, "regDelay": 1, "destroyBodyDelay": 3, "spawnObjectsDelay": 0.5,
          "deathObjects": ["template:CrateDebris", null], "deathDrops": ["template:Medkit"],
          "dropOnlyOnePickup": true, "damageToPain": 20, "deathSound": "die", "deathLayer": 9}},
        {"class": "Tarrow.Respawner", "fields": {"spawnMode": "SamePosition", "minRespawnTime": 2,
          "maxRespawnTime": 4, "smoothScale": true}}]}]})");
    ASSERT_TRUE(valid);
    ASSERT_TRUE(engine::AssetDatabase::BuildScene(runtime, valid.Value(), "npc.json"));
    auto* npc = runtime.FindObject("Npc")->GetComponent<Tarrow::Character>();
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->MaxHealth(), 200);
    EXPECT_EQ(npc->CurrentHealth(), 150);
    EXPECT_EQ(npc->ArmorType(), Tarrow::EArmorType::Heavy);
    EXPECT_TRUE(npc->Regeneration());
    EXPECT_EQ(npc->RegDelay(), 1);
    ASSERT_EQ(npc->deathObjects.size(), 2u);
    ASSERT_TRUE(npc->deathObjects[0]);
    EXPECT_TRUE(npc->deathObjects[0]->GetComponent<Tarrow::Debris>());
    // A null in the list keeps its place as an empty reference instead of being dropped, so the
    // size above is 2 and code that walks the list has to skip empty entries.
    EXPECT_FALSE(npc->deathObjects[1]);
    ASSERT_EQ(npc->deathDrops.size(), 1u);
    EXPECT_EQ(npc->deathDrops[0]->Name(), "Medkit");
    EXPECT_TRUE(npc->dropOnlyOnePickup);
    EXPECT_EQ(npc->damageToPain, 20);
    EXPECT_EQ(npc->deathLayer, 9);
    EXPECT_EQ(npc->deathSound->Name(), "die");
    auto* respawner = runtime.FindObject("Npc")->GetComponent<Tarrow::Respawner>();
    ASSERT_TRUE(respawner);
    EXPECT_EQ(respawner->spawnMode, Tarrow::ESpawnMode::SamePosition);
    EXPECT_EQ(respawner->maxRespawnTime, 4);
    EXPECT_TRUE(respawner->smoothScale);

    // Below 1 the maximum is refused, naming the field.
    const engine::Result<engine::Data> bad = engine::ParseJson(
        R"({"objects": [{"name": "Crate", "components": [{"class": "Tarrow.Health", "fields": {"maxHealth": 0}}]}]})");
    // The text parses, because 0 is well-formed JSON. The range is checked when the scene is
    // built, so the failure has to come from the next call.
    ASSERT_TRUE(bad);
    const engine::Result<> refused = engine::AssetDatabase::BuildScene(runtime, bad.Value(), "crate.json");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("maxHealth"), std::string::npos) << refused.Error();
}

}  // namespace
