/*
 * Checks the path from project files to running objects and back to JSON. The tests write a
 * project into a folder, load it through AssetDatabase into a runtime, then load a scene and
 * compare its objects, fields and references with the text. Spawner and its helper types are
 * described so that the JSON constants below can set many kinds of field. One table of broken
 * scenes serves two tests: one passes each scene to BuildScene, the other writes them all to files
 * for a single Check. Assets and templates must be loaded before a scene that names them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/assets/scene_builder.h"
#include "engine/assets/template_asset.h"
#include "engine/core/asset_class.h"
#include "support/fixture.h"
#include "support/project_dir.h"

namespace fs = std::filesystem;
using engine::Ref;
using engine::SceneObject;

// Types of the kind the game and kit describe, to exercise every field form.
struct TestClip : engine::Asset {
    float length = 0;
    static void Describe(engine::RecordBuilder<TestClip>& r) {
        r.Name("TestClip");
        r.Field("length", &TestClip::length);
    }
};
// Registration is what lets "class": "TestClip" in kAssets find this type.
ENGINE_REGISTER_ASSET(TestClip);

// The spelling Standart is part of the data: kLevel, the dump check and an expected error message
// all use it.
enum class Mode { Walk, Run, Standart };
template <>
struct engine::EnumNames<Mode> {
    // These texts are what JSON reads and writes, and their order is the order listed in the error
    // for an unknown value. The 3 must grow with the enumeration, as a longer list would not
    // compile.
    static constexpr std::array<std::pair<Mode, const char*>, 3> values{
        {{Mode::Walk, "Walk"}, {Mode::Run, "Run"}, {Mode::Standart, "Standart"}}};
};

// A plain record that lives only inside a Spawner, so it needs no registration. Errors reach into
// it by path, such as 'slots[0].count'.
struct Slot {
    std::string name;
    Ref<SceneObject> holder;
    int count = 0;
    static void Describe(engine::RecordBuilder<Slot>& r) {
        r.Field("name", &Slot::name);
        r.Field("holder", &Slot::holder);
        r.Field("count", &Slot::count);
    }
};

struct Health : engine::Component {
    // The default differs from the 80 in the level and the 50 in the template, so a passing
    // comparison shows that the value came from the file.
    float hp = 100;
    static void Describe(engine::ClassBuilder<Health>& c) { c.Field("hp", &Health::hp); }
};
ENGINE_REGISTER_CLASS(Health);

// The defaults differ from the values in kLevel, so a field that was silently skipped would fail
// its check.
struct Spawner : engine::Component {
    float speed = 1;
    int count = 0;
    bool allow = false;
    std::string label;
    Mode mode = Mode::Walk;
    engine::Vec3 offset{0};
    engine::Color tint;
    engine::Quat turn{1, 0, 0, 0};
    engine::LayerMask mask;
    std::vector<Ref<SceneObject>> places;
    // JSON names an object for this field and for health. The loader then takes the component of
    // the declared type from that object, so "player" can serve both.
    Ref<engine::Transform> target;
    Ref<Health> health;
    Ref<TestClip> clip;
    Ref<SceneObject> zombie;
    std::vector<Slot> slots;
    // The strings are the JSON keys. A key that is not described here is an error, not something
    // to ignore.
    static void Describe(engine::ClassBuilder<Spawner>& c) {
        c.Field("speed", &Spawner::speed);
        c.Field("count", &Spawner::count);
        c.Field("allow", &Spawner::allow);
        c.Field("label", &Spawner::label);
        c.Field("mode", &Spawner::mode);
        c.Field("offset", &Spawner::offset);
        c.Field("tint", &Spawner::tint);
        c.Field("turn", &Spawner::turn);
        c.Field("mask", &Spawner::mask);
        c.Field("places", &Spawner::places);
        c.Field("target", &Spawner::target);
        c.Field("health", &Spawner::health);
        c.Field("clip", &Spawner::clip);
        c.Field("zombie", &Spawner::zombie);
        c.Field("slots", &Spawner::slots);
    }
};
ENGINE_REGISTER_CLASS(Spawner);

namespace {

// The order of the scenes sets their indexes: "Menu" is 0 and "Scene" is 1, and the tests use both
// numbers. Layer 8 gets the name "Enemy", which the mask in kLevel relies on.
const char* kProject = R"({"layers": {"8": "Enemy"},
  "scenes": [{"name": "Menu", "file": "scenes/menu.json"}, {"name": "Scene", "file": "scenes/level.json"}]})";
const char* kAssets = R"({"assets": [{"class": "TestClip", "name": "growl", "fields": {"length": 1.5}}]})";
// Both references point forward: "eye" is a child listed after the components, and the root's own
// id "z" comes last. Ids must therefore be resolved after the tree has been read.
const char* kTemplate = R"({"name": "Zombie", "object": {"name": "Zombie", "tag": "Enemy", "layer": 8,
  "components": [{"class": "Health", "fields": {"hp": 50}},
                 {"class": "Spawner", "fields": {"health": "z", "target": "eye"}}],
  "children": [{"id": "eye", "name": "Eye", "position": [0, 1.7, 0]}], "id": "z"}})";
const char* kMenu = R"({"objects": [{"name": "Menu root"}]})";
// The group names p1 and p2 before they appear, and they name it back through "parent", so neither
// order of reading would do without a later pass for links. Spawner also mixes the kinds of
// reference: object ids, an asset name, a "template:" name and null.
const char* kLevel = R"({"objects": [
  {"id": "player", "name": "Player", "tag": "Player", "position": [1, 2, 3],
   "components": [{"class": "Health", "fields": {"hp": 80}}],
   "children": [{"id": "cam", "name": "Camera", "position": [0, 1.5, -3], "rotation": [10, 0, 0]}]},
  {"id": "group", "name": "Group", "components": [{"class": "Spawner", "fields": {
     "speed": 2.5, "count": 10, "allow": true, "label": "north", "mode": "Standart",
     "offset": [0, 0, 1], "tint": "#FF000080", "turn": [0, 90, 0], "mask": ["Default", "Enemy"],
     "places": ["p1", "p2"], "target": "player", "health": "player", "clip": "growl",
     "zombie": "template:Zombie",
     "slots": [{"name": "Rifle", "holder": "cam", "count": 2}, {"name": "Grenade", "holder": null}]}}]},
  {"id": "p1", "name": "Place", "parent": "group", "position": [5, 0, 0]},
  {"id": "p2", "name": "Place", "parent": "group", "position": [-5, 0, 0], "active": false}
]})";

class SceneDataTest : public testing_support::RuntimeTest {
protected:
    // Only writes the files. A test must still call Load on a database for this folder before it
    // asks for a scene.
    void WriteGoodProject(testing_support::ProjectDir& p) {
        p.Write("project.json", kProject);
        p.Write("assets/clips.json", kAssets);
        p.Write("templates/zombie.json", kTemplate);
        p.Write("scenes/menu.json", kMenu);
        p.Write("scenes/level.json", kLevel);
    }
};

TEST_F(SceneDataTest, SceneWithNestedObjectsReferencesAndATemplateLoadsWithEveryFieldSet) {
    testing_support::ProjectDir p("scene_data");
    WriteGoodProject(p);
    engine::AssetDatabase db(p.Path());
    // Load returns its error messages, so an empty list means success. Comparing with an empty
    // list prints the messages when the check fails.
    EXPECT_EQ(db.Load(runtime), std::vector<std::string>{});
    ASSERT_TRUE(runtime.LoadSceneNow(runtime.Scenes().IndexOf("Scene")));
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 1);

    SceneObject* player = runtime.FindObject("Player");
    SceneObject* group = runtime.FindObject("Group");
    ASSERT_TRUE(player && group);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->GetTransform().Position(), engine::Vec3(1, 2, 3));
    SceneObject& cam = player->GetTransform().Child(0).GetObject();
    EXPECT_EQ(cam.Name(), "Camera");
    // The angle is stored as a rotation and converted back to degrees, so it is compared with a
    // tolerance.
    EXPECT_NEAR(cam.GetTransform().LocalEulerAngles().x, 10, 1e-3);

    auto* s = group->GetComponent<Spawner>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->count, 10);
    EXPECT_TRUE(s->allow);
    EXPECT_EQ(s->label, "north");
    EXPECT_EQ(s->mode, Mode::Standart);
    EXPECT_EQ(s->offset, engine::Vec3(0, 0, 1));
    EXPECT_EQ(s->tint.r, 1.0f);
    // The last two digits of "#FF000080" are alpha: hexadecimal 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(s->tint.a, 128.0f / 255.0f, 1e-6);
    // The three numbers in the file are angles in degrees. A turn of 90 about y carries the
    // forward axis onto x, which is easier to check than four quaternion parts.
    EXPECT_NEAR((s->turn * engine::kForward).x, 1, 1e-5);
    // "Default" is layer 0 and "Enemy" is layer 8, so the mask is 1 + 256 = 257.
    EXPECT_EQ(s->mask.bits, (1u << 0) | (1u << 8));
    ASSERT_EQ(s->places.size(), 2u);
    EXPECT_EQ(s->places[0].Get()->GetTransform().Parent(), &group->GetTransform());
    // An inactive object can still be the target of a reference.
    EXPECT_FALSE(s->places[1]->ActiveSelf());
    EXPECT_EQ(s->target.Get(), &player->GetTransform());
    EXPECT_EQ(s->health.Get(), player->GetComponent<Health>());
    EXPECT_EQ(s->health->hp, 80);
    // The clip is found by its asset name, and 1.5 shows that the asset's own fields were read
    // too.
    EXPECT_EQ(s->clip->length, 1.5f);
    ASSERT_EQ(s->slots.size(), 2u);
    EXPECT_EQ(s->slots[0].holder.Get(), &cam);
    EXPECT_EQ(s->slots[0].count, 2);
    EXPECT_FALSE(s->slots[1].holder);
    ASSERT_TRUE(s->zombie);
    EXPECT_FALSE(s->zombie->IsLive());  // a template never runs
}

TEST_F(SceneDataTest, TemplateCopiedAtRunTimeGetsAFreshTreeWithItsReferencesRedirected) {
    testing_support::ProjectDir p("scene_data");
    WriteGoodProject(p);
    engine::AssetDatabase db(p.Path());
    ASSERT_EQ(db.Load(runtime), std::vector<std::string>{});
    auto* tmpl = runtime.Assets().Find<engine::TemplateAsset>("Zombie");
    ASSERT_TRUE(tmpl);
    // Two copies are needed to tell a redirected reference from one that still points into the
    // template or into the other copy.
    SceneObject& a = runtime.Copy(tmpl->Root(), {0, 0, 0}, engine::IdentityRotation());
    SceneObject& b = runtime.Copy(tmpl->Root(), {4, 0, 0}, engine::IdentityRotation());
    auto* sa = a.GetComponent<Spawner>();
    auto* sb = b.GetComponent<Spawner>();
    EXPECT_EQ(a.Layer(), 8);
    EXPECT_EQ(sa->health.Get(), a.GetComponent<Health>());
    EXPECT_EQ(sb->health.Get(), b.GetComponent<Health>());
    // "eye" is the template's only child, so the target must be the first child of this copy.
    EXPECT_EQ(sb->target.Get(), &b.GetTransform().Child(0));
    // The eye has a local x of 0 and its root was placed at x = 4, so its world x is 4.
    EXPECT_NEAR(sb->target->Position().x, 4, 1e-5);
    EXPECT_EQ(sa->health->hp, 50);
}

TEST_F(SceneDataTest, LoadDumpLoadGivesTheSameScene) {
    testing_support::ProjectDir p("scene_data");
    WriteGoodProject(p);
    engine::AssetDatabase db(p.Path());
    ASSERT_EQ(db.Load(runtime), std::vector<std::string>{});
    ASSERT_TRUE(runtime.LoadSceneNow(1));
    // The first dump is the reference. It then goes through text, the parser and BuildScene, and
    // the result is dumped again.
    const engine::Data first = engine::AssetDatabase::DumpScene(runtime);

    engine::Runtime second;
    second.SetConsoleEcho(false);
    // The second runtime needs the assets and templates as well, because the dumped scene refers
    // to them by name.
    ASSERT_EQ(db.Load(second), std::vector<std::string>{});
    const engine::Result<engine::Data> reparsed = engine::ParseJson(engine::ToJsonText(first));
    ASSERT_TRUE(reparsed.Ok()) << reparsed.Error();
    const engine::Result<> built = engine::AssetDatabase::BuildScene(second, reparsed.Value(), "dump");
    ASSERT_TRUE(built.Ok()) << built.Error();
    const engine::Data again = engine::AssetDatabase::DumpScene(second);
    // Comparing text also covers the order of the keys and the way numbers are written.
    EXPECT_EQ(engine::ToJsonText(first), engine::ToJsonText(again));
    // Two dumps that both left out a field would still be equal. This shows that the enumeration
    // is present, and written by name.
    EXPECT_NE(engine::ToJsonText(first).find("\"mode\": \"Standart\""), std::string::npos);
}

TEST_F(SceneDataTest, ScenesLoadByIndexAndByNameThroughTheSceneManager) {
    testing_support::ProjectDir p("scene_data");
    WriteGoodProject(p);
    engine::AssetDatabase db(p.Path());
    ASSERT_EQ(db.Load(runtime), std::vector<std::string>{});
    runtime.LoadScene(0);
    // The tests look at the scene only after a step, unlike with LoadSceneNow, where the objects
    // are checked straight after the call.
    Step();
    EXPECT_NE(runtime.FindObject("Menu root"), nullptr);
    runtime.LoadScene("Scene");
    Step();
    EXPECT_EQ(runtime.Scenes().CurrentIndex(), 1);
    // Loading another scene removes the objects of the one before.
    EXPECT_EQ(runtime.FindObject("Menu root"), nullptr);
    EXPECT_NE(runtime.FindObject("Player"), nullptr);
}

// Every text in messageParts must occur somewhere in the error, in any order. The scene is a
// std::string because helpers build some of the cases at run time.
struct BrokenCase {
    const char* what;
    std::string scene;
    std::vector<const char*> messageParts;
};

// A scene of one object "A" with one component.
std::string OneComponent(const std::string& cls, const std::string& fields) {
    // Both arguments are pasted in as they are, so fields must already be JSON text. A broken
    // value there would test the parser instead of the field.
    return R"({"objects": [{"name": "A", "components": [{"class": ")" + cls + R"(", "fields": )" + fields +
           "}]}]}";
}

// Objects N0 > N1 > ... each the only child of the one before.
std::string NestedChildren(int levels) {
    // Builds from the inside out. For 3 levels it starts with N2, wraps it in N1 and then in N0,
    // so the deepest name is always levels - 1.
    std::string object = R"({"name": "N)" + std::to_string(levels - 1) + "\"}";
    for (int i = levels - 2; i >= 0; --i)
        object = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + std::move(object) + "]}";
    return R"({"objects": [)" + object + "]}";
}

// Objects 0..n-1 in a flat list, each the "parent" of the next.
std::string ParentChain(int n) {
    // For n = 3 this gives o0, o1 with parent o0, and o2 with parent o1. The JSON itself stays
    // shallow, so the parser's nesting limit plays no part and only the depth of the links can
    // fail.
    std::string s = R"({"objects": [{"id": "o0", "name": "O0"})";
    for (int i = 1; i < n; ++i)
        s += R"(, {"id": "o)" + std::to_string(i) + R"(", "name": "O)" + std::to_string(i) +
             R"(", "parent": "o)" + std::to_string(i - 1) + "\"}";
    return s + "]}";
}

// Null needs no object to point to, so the number of elements is the only thing wrong. For n = 3
// the list is [null, null, null].
std::string ManyPlaces(size_t n) {
    std::string places = "[";
    for (size_t i = 0; i < n; ++i) places += i ? ", null" : "null";
    return OneComponent("Spawner", R"({"places": )" + places + "]}");
}

// Built once, on first use, and shared by both tests. Give each scene exactly one fault: the
// checker test expects one error per entry.
const std::vector<BrokenCase>& Broken() {
    // Some limits by number: 101 nested levels put N100 one past the limit of 100, and 65536 + 1
    // elements are one too many. The value 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38, while 2e9 fits a float and breaks the field's own range. A 3 x 3 terrain needs
    // 9 heights and gets 4.
    static const std::vector<BrokenCase> cases = {
        {"bad JSON", R"({"objects": [ {"name": "A", } ]})", {"bad JSON"}},
        {"unknown class",
         R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
         {"object 'A'", "unknown class 'Nope'"}},
        {"unknown field",
         OneComponent("Health", R"({"hpp": 1})"),
         {"object 'A'", "component 'Health'", "field 'hpp'"}},
        {"wrong type",
         OneComponent("Spawner", R"({"count": "ten"})"),
         {"component 'Spawner'", "field 'count'", "expected a number"}},
        {"dangling reference",
         OneComponent("Spawner", R"({"target": "ghost"})"),
         {"field 'target'", "dangling reference", "ghost"}},
        {"wrong record field type",
         OneComponent("Spawner", R"({"slots": [{"count": 1.5}]})"),
         {"field 'slots[0].count'", "whole number"}},
        {"duplicate id",
         R"({"objects": [{"id": "x", "name": "A"}, {"id": "x", "name": "B"}]})",
         {"object 'B'", "duplicate id 'x'"}},
        {"parent cycle",
         R"({"objects": [{"id": "a", "name": "A", "parent": "b"}, {"id": "b", "name": "B", "parent": "a"}]})",
         {"cycle"}},
        {"unknown enum value",
         OneComponent("Spawner", R"({"mode": "Fly"})"),
         {"field 'mode'", "'Fly' is not a value of this enumeration (Walk, Run, Standart)"}},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", {"object 'A'", "layer"}},
        {"unknown object key",
         R"({"objects": [{"name": "A", "colour": "red"}]})",
         {"object 'A'", "unknown key 'colour'"}},
        {"unknown component key",
         R"({"objects": [{"name": "A", "components": [{"class": "Health", "feilds": {"hp": 1}}]}]})",
         {"object 'A'", "component 'Health'", "unknown key 'feilds'"}},
        // What a running game would log an error about, or take silently.
        {"duplicate field", OneComponent("Health", R"({"hp": 1, "hp": 2})"), {"the key 'hp' appears twice"}},
        {"enum number out of range",
         OneComponent("Spawner", R"({"mode": 7})"),
         {"field 'mode'", "7 is not a value of this enumeration"}},
        {"engine enum number out of range",
         OneComponent("Image", R"({"type": 2})"),
         {"component 'Image'", "field 'type'", "2 is not a value"}},
        {"negative capsule radius",
         OneComponent("CapsuleCollider", R"({"radius": -0.5})"),
         {"component 'CapsuleCollider'", "field 'radius'", "expected a number above 0, found -0.5"}},
        {"capsule direction",
         OneComponent("CapsuleCollider", R"({"direction": 3})"),
         {"field 'direction'", "expected a number from 0 to 2, found 3"}},
        {"flat box",
         OneComponent("BoxCollider", R"({"size": [1, 0, 1]})"),
         {"field 'size'", "above 0, found 0"}},
        {"negative mass",
         OneComponent("RigidBody", R"({"mass": -5})"),
         {"component 'RigidBody'", "field 'mass'"}},
        {"negative controller radius",
         OneComponent("CharacterController", R"({"radius": -1})"),
         {"field 'radius'"}},
        {"terrain of too few heights",
         OneComponent("TerrainCollider", R"({"samplesX": 3, "samplesZ": 3, "heights": [0, 0, 0, 0]})"),
         {"component 'TerrainCollider'", "3 x 3 and 4 heights"}},
        {"negative terrain size",
         OneComponent("TerrainCollider",
                      R"({"samplesX": 2, "samplesZ": 2, "heights": [0, 0, 0, 0], "size": [-1, 5]})"),
         {"field 'size'", "found -1"}},
        {"mesh collider without a mesh", OneComponent("MeshCollider", "{}"), {"needs a mesh"}},
        {"event entry without a target",
         OneComponent("Button", R"({"onClick": {"entries": [{"target": null, "operation": "Play"}]}})"),
         {"field 'onClick.entries[0]'", "the target of ?.Play is missing"}},
        {"event entry to a missing operation",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"class": "Button", "fields":
             {"onClick": {"entries": [{"target": "a", "className": "Button", "operation": "Fly"}]}}}]}]})",
         {"field 'onClick.entries[0]'", "'A' has no component with operation Button.Fly"}},
        {"float field past a float",
         OneComponent("Health", R"({"hp": 1e39})"),
         {"field 'hp'", "found 1e+39"}},
        {"absurd float field",
         OneComponent("Health", R"({"hp": -2e9})"),
         {"field 'hp'", "from -1000000000 to 1000000000, found -2000000000"}},
        {"integer past its type",
         OneComponent("Spawner", R"({"count": 1e300})"),
         {"field 'count'", "out of range"}},
        {"layer number past a mask",
         OneComponent("Spawner", R"({"mask": [1e300]})"),
         {"field 'mask'", "unknown layer"}},
        {"position past a float",
         R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         {"object 'A'", "field 'position'", "1e+39"}},
        {"absurd position", R"({"objects": [{"name": "A", "position": [2e9, 0, 0]}]})", {"field 'position'"}},
        {"absurd rotation",
         R"({"objects": [{"name": "A", "rotation": [0, 1e39, 0]}]})",
         {"field 'rotation'"}},
        {"zero scale",
         R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
         {"object 'A'", "field 'scale': must not be 0"}},
        {"array past its limit",
         ManyPlaces(engine::kMaxFieldItems + 1),
         {"field 'places'", "at most 65536 elements, found 65537"}},
        {"children past the depth limit",
         NestedChildren(engine::kMaxObjectDepth + 1),
         {"object 'N100'", "nested more than 100 levels deep"}},
        {"parent links past the depth limit",
         ParentChain(30000),
         {"object 'O100'", "more than 100 levels deep (through \"parent\" links)"}},
        {"scene data nested 30,000 deep",
         OneComponent("Spawner", R"({"places": )" + std::string(30000, '[') + std::string(30000, ']') + "}"),
         {"nested deeper than 256 levels"}},
    };
    return cases;
}

TEST_F(SceneDataTest, BrokenScenesAreRefusedWithAMessageAndNothingRuns) {
    testing_support::ProjectDir p("scene_data");
    WriteGoodProject(p);
    engine::AssetDatabase db(p.Path());
    ASSERT_EQ(db.Load(runtime), std::vector<std::string>{});
    // All cases share one runtime, so anything left behind by a failed build would show up in the
    // later ones too.
    for (const BrokenCase& c : Broken()) {
        const engine::Result<engine::Data> d = engine::ParseJson(c.scene);
        // If the text did not parse there is nothing to build, and the empty result only fills the
        // other branch. The check below tests d first, so that result is never taken for a
        // success.
        const engine::Result<> built =
            d ? engine::AssetDatabase::BuildScene(runtime, d.Value(), "broken.json") : engine::Result<>();
        EXPECT_FALSE(d && built) << c.what;
        // Takes the message of the stage that failed. If neither failed it is empty, and the
        // searches for the expected parts fail as well.
        const std::string error = !d ? d.Error() : !built ? built.Error() : "";
        for (const char* part : c.messageParts)
            EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
        // No scene is loaded in this test, so the right count is 0 and not the count from before
        // the build.
        EXPECT_EQ(runtime.Objects().size(), 0u) << c.what;  // nothing half-loaded
    }
}

TEST_F(SceneDataTest, CheckerReportsEveryBrokenFileInOneRun) {
    testing_support::ProjectDir p("scene_data");
    std::string scenes;
    int n = 0;
    for (const BrokenCase& c : Broken()) {
        // The counter moves on here, before the scene is named, so broken0.json belongs to scene
        // "S1".
        const std::string file = "scenes/broken" + std::to_string(n++) + ".json";
        p.Write(file, c.scene);
        scenes += std::string(scenes.empty() ? "" : ", ") + R"({"name": "S)" + std::to_string(n) +
                  R"(", "file": ")" + file + "\"}";
    }
    // Names that would leave the folder, and a missing file.
    scenes += R"(, {"name": "Up", "file": "../outside.json"}, {"name": "Abs", "file": "/etc/passwd"},
                 {"name": "Gone", "file": "scenes/missing.json"})";
    // Written after the loop because the list of scenes is only complete now.
    p.Write("project.json", "{\"scenes\": [" + scenes + "]}");
    // No scene uses this template, yet the checker must read it and report it.
    p.Write("templates/bad.json",
            R"({"name": "Bad", "object": {"name": "T", "components": [{"class": "Nope"}]}})");
    engine::AssetDatabase db(p.Path());
    const std::vector<std::string> errors = db.Check();
    // One error for each broken scene, plus four: the two paths that leave the folder, the missing
    // file and the bad template. Adding a case to the table needs no change here.
    EXPECT_EQ(errors.size(), Broken().size() + 4) << ::testing::PrintToString(errors);
    auto mentions = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("'../outside.json' would leave the assets folder"));
    EXPECT_TRUE(mentions("'/etc/passwd' would leave the assets folder"));
    EXPECT_TRUE(mentions("missing.json: file not found"));
    EXPECT_TRUE(mentions("bad.json: object 'T', component 'Nope'"));
}

TEST(SafeNames, OnlyRelativePathsInsideTheFolderPass) {
    // The answer depends on the text alone, as none of these files has to exist. "a/../../x" goes
    // down one level and up two, so it ends outside the folder. A backslash is refused because
    // Windows treats it as a separator.
    const std::pair<const char*, bool> cases[] = {{"GameSettings", true},
                                                  {"scenes/level.json", true},
                                                  {"../x", false},
                                                  {"a/../../x", false},
                                                  {"/abs", false},
                                                  {"a\\b", false},
                                                  {"", false}};
    for (auto [name, ok] : cases) EXPECT_EQ(engine::AssetDatabase::IsSafeName(name), ok) << name;
}

}  // namespace
