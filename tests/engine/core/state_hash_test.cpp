/*
 * Checks that the scene hash changes with each listed part of the state and with nothing
 * incidental. Build makes the same scene in whatever runtime it is given, and HashAfter applies
 * one change to a fresh copy and returns its hash. The tests then compare such hashes with each
 * other, so no expected hash value is written down.
 */
#include "engine/core/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/runtime.h"

using engine::Ref;
using engine::Runtime;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Described fields of the kinds scene data holds, and one run-time field.
struct Holder : engine::Component {
    // The change cases below rely on these defaults: count goes from 3 to 4, amount from 1.5 to
    // the next float, and offset.z from 3 to -3. A default equal to a case's new value would make
    // that case test nothing.
    float amount = 1.5f;
    int count = 3;
    bool flag = true;
    std::string label = "crate";
    Vec3 offset{1, 2, 3};
    Ref<SceneObject> target;
    Ref<Holder> peer;
    std::vector<Ref<SceneObject>> list;
    int cache = 0;  // not described: run-time state
    // Only fields named here are expected to count in the hash, which is why cache is left out. A
    // field added here needs its own row in EveryPartOfTheStateCounts.
    static void Describe(engine::ClassBuilder<Holder>& c) {
        c.Field("amount", &Holder::amount);
        c.Field("count", &Holder::count);
        c.Field("flag", &Holder::flag);
        c.Field("label", &Holder::label);
        c.Field("offset", &Holder::offset);
        c.Field("target", &Holder::target);
        c.Field("peer", &Holder::peer);
        c.Field("list", &Holder::list);
    }
};

// Has no fields, so adding it changes nothing but which components the object has.
struct Other : engine::Component {};

// A small scene: look-alike roots and look-alike children (so that a
// reference to the wrong one, or children in another order, show only by
// their places), and components linking them.
struct Scene {
    // These point at objects living in the Runtime passed to Build, so a Scene must not be used
    // after that runtime is gone.
    SceneObject *first, *second, *child, *bare;
    Holder *a, *b;
};

Scene Build(Runtime& rt) {
    Scene s;
    s.first = &rt.CreateObject("twin");
    s.second = &rt.CreateObject("twin");
    s.child = &rt.CreateObject("child", &s.first->GetTransform());
    s.child->SetTag("Enemy");
    s.child->SetLayer(8);
    s.child->GetTransform().SetLocalPosition({0.5f, 0, -2});
    s.bare = &rt.CreateObject("child", &s.first->GetTransform());
    s.a = &s.first->AddComponent<Holder>();
    s.b = &s.child->AddComponent<Holder>();
    s.a->target = s.second;
    s.a->peer = s.b;
    s.a->list = {s.first, s.child};
    s.b->target = s.first;
    return s;
}

// Each call has its own runtime, so changes never add up. The hash is taken without a Step(), so
// the object in the delayed destroy case is still present and only its schedule differs.
uint64_t HashAfter(const std::function<void(Runtime&, Scene&)>& change) {
    Runtime rt;
    rt.SetConsoleEcho(false);
    Scene s = Build(rt);
    change(rt, s);
    return engine::HashSceneState(rt);
}

// The same state reached with other object ids, addresses, scene-order
// numbers and run-time fields hashes the same.
TEST(StateHash, DependsOnTheStateNotOnIdsAddressesOrHistory) {
    Runtime plain;
    plain.SetConsoleEcho(false);
    Build(plain);

    Runtime busy;
    busy.SetConsoleEcho(false);
    // Uses up some ids and scene-order numbers before the real scene is built. The Step() after it
    // lets the five objects go; it also means one runtime has stepped and the other has not, which
    // must not show in the hash.
    for (int i = 0; i < 5; ++i) busy.Destroy(busy.CreateObject("gone"));
    busy.Step(0.02f);
    Scene s = Build(busy);
    // The plain scene has 0 here, so equal hashes prove that the field is ignored.
    s.a->cache = 99;

    EXPECT_EQ(engine::HashSceneState(busy), engine::HashSceneState(plain));
    // Hashing the same runtime twice shows that taking the hash does not alter what it reads.
    EXPECT_EQ(engine::HashSceneState(plain), engine::HashSceneState(plain));
    // The text is 16 lowercase hex digits, with the leading zeros kept.
    EXPECT_EQ(engine::FormatStateHash(0x00ab0000000000cdull), "00ab0000000000cd");
}

TEST(StateHash, EveryPartOfTheStateCounts) {
    const uint64_t base = HashAfter([](Runtime&, Scene&) {});
    const std::pair<const char*, std::function<void(Runtime&, Scene&)>> changes[] = {
        {"name", [](Runtime&, Scene& s) { s.child->SetName("kid"); }},
        {"tag", [](Runtime&, Scene& s) { s.child->SetTag("Player"); }},
        {"layer", [](Runtime&, Scene& s) { s.child->SetLayer(9); }},
        {"own active flag", [](Runtime&, Scene& s) { s.second->SetActive(false); }},
        {"destroy scheduled", [](Runtime& rt, Scene& s) { rt.Destroy(*s.second, 5); }},
        {"kept across loads", [](Runtime&, Scene& s) { s.second->SetKeepAcrossLoads(true); }},
        {"position by one step of its bits",
         [](Runtime&, Scene& s) {
             engine::Transform& t = s.child->GetTransform();
             Vec3 p = t.LocalPosition();
             // From 0.5 towards 1 this is the very next float, about 0.50000006, so rounding or a
             // tolerance in the hash would miss it.
             p.x = std::nextafter(p.x, 1.0f);
             t.SetLocalPosition(p);
         }},
        {"a zero's sign",
         [](Runtime&, Scene& s) {
             // -0.0f compares equal to 0.0f, so only a hash of the bits can tell this position
             // from the one Build sets.
             s.child->GetTransform().SetLocalPosition({0.5f, -0.0f, -2});
         }},
        {"rotation",
         [](Runtime&, Scene& s) {
             s.child->GetTransform().SetLocalEulerAngles({0, 1, 0});
         }},
        {"scale",
         [](Runtime&, Scene& s) {
             s.child->GetTransform().SetLocalScale({1, 1, 2});
         }},
        {"parent",
         [](Runtime&, Scene& s) { s.child->GetTransform().SetParent(&s.second->GetTransform(), false); }},
        {"child order", [](Runtime&, Scene& s) { s.bare->GetTransform().SetSiblingIndex(0); }},
        {"another component", [](Runtime&, Scene& s) { s.second->AddComponent<Other>(); }},
        {"component enabled", [](Runtime&, Scene& s) { s.b->SetEnabled(false); }},
        {"float field by one step of its bits",
         [](Runtime&, Scene& s) { s.b->amount = std::nextafter(1.5f, 2.0f); }},
        {"whole number field", [](Runtime&, Scene& s) { s.b->count = 4; }},
        {"bool field", [](Runtime&, Scene& s) { s.b->flag = false; }},
        {"text field", [](Runtime&, Scene& s) { s.b->label = "crate "; }},
        {"vector field", [](Runtime&, Scene& s) { s.b->offset.z = -3; }},
        {"reference to the look-alike", [](Runtime&, Scene& s) { s.a->target = s.first; }},
        {"reference emptied", [](Runtime&, Scene& s) { s.b->target.Reset(); }},
        {"component reference", [](Runtime&, Scene& s) { s.a->peer = s.a; }},
        {"order of a list of references",
         [](Runtime&, Scene& s) {
             // The same two objects as in Build, swapped.
             s.a->list = {s.child, s.first};
         }},
    };
    for (const auto& [what, change] : changes) EXPECT_NE(HashAfter(change), base) << what;
}

// Objects outside the scene (templates) count by their path of names.
TEST(StateHash, ReferencesToDormantObjectsCountByTheirPath) {
    // This tree belongs to no runtime, and its objects outlive the runtimes that HashAfter makes
    // and drops while pointing at them.
    engine::ObjectTree templates;
    SceneObject& root = templates.Add("Templates");
    SceneObject& zombie = templates.Add("Zombie", &root);
    SceneObject& decal = templates.Add("Decal", &root);
    SceneObject& alsoZombie = templates.Add("Zombie", &decal);
    auto pointAt = [](SceneObject& o) { return HashAfter([&o](Runtime&, Scene& s) { s.b->target = &o; }); };
    EXPECT_NE(pointAt(zombie), pointAt(decal));
    // Both are named Zombie, but one sits directly under Templates and the other under Decal, so
    // the name alone would not separate them.
    EXPECT_NE(pointAt(zombie), pointAt(alsoZombie));
    EXPECT_EQ(pointAt(zombie), pointAt(zombie));
}

}  // namespace
