/*
 * Checks how a component's Describe function decides what the engine can do with the class by
 * name: set fields from scene JSON, find operations and events, carry fields into a copy and write
 * references out again. The small classes at the top differ in what they describe or inherit. The
 * tests look at them through ClassOf, through scenes built from JSON text and through
 * Runtime::Copy. A field left out of the description keeps its default in a built scene and in a
 * copy.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "engine/math/rotation.h"
#include "support/fixture.h"

using engine::ClassOf;
using engine::Ref;
using engine::SceneObject;

namespace desc_test {

// A base with a field, an operation and named events of each arity.
struct Base : engine::Component {
    float speed = 1;
    int bumps = 0, spawns = 0;
    std::vector<int> owners;
    void Bump() { ++bumps; }
    void OnSpawn() { ++spawns; }
    void SetOwner(int owner) { owners.push_back(owner); }
    static void Describe(engine::ClassBuilder<Base>& c) {
        c.Name("DescTest.Base");
        c.Field("speed", &Base::speed);
        c.Operation("Bump", &Base::Bump);
        c.Event("OnSpawn", &Base::OnSpawn).Event("SetOwner", &Base::SetOwner);
    }
};
ENGINE_REGISTER_CLASS(Base);

// Registered without a description of its own.
struct Plain : Base {};
// Plain inherits Base's Describe as a static member, but the name given in there must not stick to
// it: the class is found as desc_test.Plain.
ENGINE_REGISTER_CLASS(Plain);

// An interface listed before the engine base, so the Base part does not
// start where the object does.
struct IMarked {
    virtual ~IMarked() = default;
    virtual int Mark() const { return mark; }
    int mark = 41;
};

// IMarked brings a virtual table and a field of its own, so using Base's field positions from the
// start of a Marked would hit the wrong bytes. Inherited fields need the pointer moved to the Base
// part first.
struct Marked : IMarked, Base {
    Ref<SceneObject> link;
    static void Describe(engine::ClassBuilder<Marked>& c) {
        c.Name("DescTest.Marked");
        c.Inherit<Base>();
        c.Field("link", &Marked::link);
    }
};
ENGINE_REGISTER_CLASS(Marked);

// Several on one object, picked by index in scene data.
struct Probe : engine::Component {
    int label = 0;
    static void Describe(engine::ClassBuilder<Probe>& c) {
        c.Name("DescTest.Probe");
        c.Field("label", &Probe::label);
    }
};
ENGINE_REGISTER_CLASS(Probe);

// Holds a typed reference, so scene data has to be resolved to one particular Probe and not just
// to an object.
struct ProbeUser : engine::Component {
    Ref<Probe> probe;
    static void Describe(engine::ClassBuilder<ProbeUser>& c) {
        c.Name("DescTest.ProbeUser");
        c.Field("probe", &ProbeUser::probe);
    }
};
ENGINE_REGISTER_CLASS(ProbeUser);

}  // namespace desc_test

namespace {

using desc_test::Base;
using desc_test::Marked;
using desc_test::Plain;
using desc_test::Probe;
using desc_test::ProbeUser;

class ClassDescriptionTest : public testing_support::RuntimeTest {
protected:
    // Passes a parse error on as the build error, so a test gets one Result for both steps. The
    // objects land in the fixture's runtime, where the tests then look them up by name.
    engine::Result<> Build(const char* json) {
        engine::Result<engine::Data> parsed = engine::ParseJson(json);
        if (!parsed) return engine::Fail(parsed.Error());
        return engine::AssetDatabase::BuildScene(runtime, parsed.Value(), "test.json");
    }
};

// The argument count is part of the lookup, so OnSpawn with 1 argument and SetOwner with 0 find
// nothing, although both names exist.
TEST_F(ClassDescriptionTest, NamedEventsOfAnyArityDispatchByNameAndCount) {
    auto& b = Create().AddComponent<Base>();
    const engine::ClassInfo& cls = b.Class();
    const engine::EventInfo* spawn = cls.FindEvent("OnSpawn", 0);
    const engine::EventInfo* owner = cls.FindEvent("SetOwner", 1);
    ASSERT_TRUE(spawn && owner);
    EXPECT_EQ(cls.FindEvent("OnSpawn", 1), nullptr);
    EXPECT_EQ(cls.FindEvent("SetOwner", 0), nullptr);
    spawn->invoke(b, {});
    const std::any arg = 7;
    // The span points at the local arg, which must stay alive through the call. The any holds an
    // int, the parameter type of SetOwner.
    owner->invoke(b, std::span<const std::any>(&arg, 1));
    EXPECT_EQ(b.spawns, 1);
    EXPECT_EQ(b.owners, std::vector<int>{7});
}

// Covers both ways to inherit: Plain has no Describe of its own, and Marked asks for Base's part
// with Inherit. The events are left out either way.
TEST_F(ClassDescriptionTest, SubclassesTakeOverFieldsAndOperationsButNotNamedEvents) {
    for (const engine::ClassInfo* cls : {&ClassOf<Plain>(), &ClassOf<Marked>()}) {
        EXPECT_NE(cls->FindField("speed"), nullptr) << cls->name;
        EXPECT_NE(cls->FindOperation("Bump"), nullptr) << cls->name;
        EXPECT_EQ(cls->FindEvent("OnSpawn", 0), nullptr) << cls->name;
        EXPECT_EQ(cls->FindEvent("SetOwner", 1), nullptr) << cls->name;
    }
    EXPECT_EQ(ClassOf<Plain>().name, "desc_test.Plain");
    EXPECT_EQ(engine::ClassRegistry::Find("desc_test.Plain"), &ClassOf<Plain>());
    // The subclass's fields work through its own description: set from data, copied.
    ASSERT_TRUE(Build(R"({"objects": [{"name": "p", "components": [
        {"class": "desc_test.Plain", "fields": {"speed": 4}}]}]})"));
    auto* plain = runtime.FindObject("p")->GetComponent<Plain>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->speed, 4);
    EXPECT_EQ(runtime.Copy(*plain, {}, engine::IdentityRotation()).speed, 4);
}

TEST_F(ClassDescriptionTest, InheritedFieldsLandInTheBasePartWhenAnInterfaceComesFirst) {
    ASSERT_TRUE(Build(R"({"objects": [
        {"id": "m", "name": "m", "components": [
            {"class": "DescTest.Marked", "fields": {"speed": 2.5, "link": "other"}}]},
        {"id": "other", "name": "other"}]})"));
    auto* m = runtime.FindObject("m")->GetComponent<Marked>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->mark, 41);  // the interface's part is untouched
    EXPECT_EQ(m->link.Get(), runtime.FindObject("other"));

    m->mark = 5;
    m->speed = 6;
    Marked& copy = runtime.Copy(*m, {}, engine::IdentityRotation());
    EXPECT_EQ(copy.speed, 6);
    EXPECT_EQ(copy.mark, 41);  // not described: the copy starts from the default
    EXPECT_EQ(copy.Mark(), 41);
    EXPECT_EQ(copy.link.Get(), runtime.FindObject("other"));
}

TEST_F(ClassDescriptionTest, AComponentReferencePicksTheNthComponentOfAClass) {
    const char* scene = R"({"objects": [
        {"id": "x", "name": "x", "components": [
            {"class": "DescTest.Probe", "fields": {"label": 10}},
            {"class": "DescTest.ProbeUser"},
            {"class": "DescTest.Probe", "fields": {"label": 11}}]},
        {"name": "user", "components": [
            {"class": "DescTest.ProbeUser", "fields": {"probe": %s}}]}]})";
    struct Case {
        const char* ref;
        int label;          // of the probe picked, or -1 when refused
        const char* error;  // part of the message when refused
    };
    // The index counts the components that fit, not all those on the object: a ProbeUser sits
    // between the two probes, yet index 1 gives the probe labelled 11. Without an index the first
    // one is taken, and without a class name the type of the field decides.
    const Case cases[] = {
        {R"("x")", 10, ""},
        {R"({"object": "x", "component": "DescTest.Probe"})", 10, ""},
        {R"({"object": "x", "component": "DescTest.Probe", "index": 1})", 11, ""},
        {R"({"object": "x", "index": 1})", 11, ""},
        {R"({"object": "x", "component": "DescTest.Probe", "index": 2})", -1,
         "has 2 DescTest.Probe that is a desc_test.Probe, so there is no index 2"},
        {R"({"object": "x", "index": -1})", -1, "\"index\" must be a whole number from 0"},
        {R"({"object": "x", "index": 0.5})", -1, "\"index\" must be a whole number from 0"},
        {R"({"object": "x", "Index": 1})", -1, "unknown key 'Index' in a reference"},
    };
    for (const Case& c : cases) {
        // A new runtime for each case keeps the objects named x and user from earlier cases out of
        // the lookup.
        engine::Runtime rt;
        rt.SetConsoleEcho(false);
        std::string text = scene;
        // The reference is pasted in as raw JSON, which is why the strings in the table carry
        // their own quotes and braces.
        text.replace(text.find("%s"), 2, c.ref);
        const engine::Result<engine::Data> parsed = engine::ParseJson(text);
        ASSERT_TRUE(parsed) << parsed.Error();
        const engine::Result<> built = engine::AssetDatabase::BuildScene(rt, parsed.Value(), "test.json");
        if (c.label < 0) {
            ASSERT_FALSE(built) << c.ref;
            EXPECT_NE(built.Error().find(c.error), std::string::npos) << built.Error();
            continue;
        }
        ASSERT_TRUE(built) << c.ref << ": " << built.Error();
        auto* user = rt.FindObject("user")->GetComponent<ProbeUser>();
        ASSERT_TRUE(user->probe) << c.ref;
        EXPECT_EQ(user->probe->label, c.label) << c.ref;
    }
}

// A reference to the object alone would resolve to its first probe, so the dump has to write an
// index for the second. Reading the text into another runtime and finding label 2 shows that the
// index was right, where a lost one would give 1.
TEST_F(ClassDescriptionTest, ADumpedSceneNamesTheIndexOfALaterComponentAndReadsBackTheSame) {
    auto& x = Create("x");
    x.AddComponent<Probe>().label = 1;
    auto& second = x.AddComponent<Probe>();
    second.label = 2;
    Create("user").AddComponent<ProbeUser>().probe = &second;

    const engine::Data dump = engine::AssetDatabase::DumpScene(runtime);
    const std::string text = engine::ToJsonText(dump);
    EXPECT_NE(text.find("\"index\""), std::string::npos) << text;
    engine::Runtime again;
    again.SetConsoleEcho(false);
    const engine::Result<engine::Data> parsed = engine::ParseJson(text);
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(engine::AssetDatabase::BuildScene(again, parsed.Value(), "dump"));
    auto* user = again.FindObject("user")->GetComponent<ProbeUser>();
    ASSERT_TRUE(user->probe);
    EXPECT_EQ(user->probe->label, 2);
}

// Copy is given a component but copies its whole object, then hands back the component at the same
// place. The second probe goes in here, so the result must be entry 1 among the new object's
// probes.
TEST_F(ClassDescriptionTest, CopyingAComponentReturnsTheCopysMatchingComponent) {
    // A dormant template with two components of one class, and a live object.
    engine::ObjectTree tmpl;
    SceneObject& root = tmpl.Add("template");
    root.AddComponent<Probe>().label = 1;
    auto& second = root.AddComponent<Probe>();
    second.label = 2;
    auto& live = Create("live").AddComponent<Probe>();
    live.label = 3;

    Probe& fromTemplate = runtime.Copy(second, {1, 2, 3}, engine::IdentityRotation());
    EXPECT_NE(&fromTemplate, &second);
    EXPECT_EQ(fromTemplate.label, 2);
    EXPECT_EQ(&fromTemplate, fromTemplate.GetObject().GetComponents<Probe>()[1]);
    // The copy goes live although its source sits in an ObjectTree outside the runtime.
    EXPECT_TRUE(fromTemplate.GetObject().IsLive());
    EXPECT_EQ(fromTemplate.GetTransform().Position(), engine::Vec3(1, 2, 3));

    Probe& fromLive = runtime.Copy(live, {}, engine::IdentityRotation());
    EXPECT_NE(&fromLive.GetObject(), &live.GetObject());
    EXPECT_EQ(fromLive.label, 3);
    // A copy of the transform is the copy's transform.
    engine::Transform& t = runtime.Copy(live.GetTransform(), {}, engine::IdentityRotation());
    EXPECT_EQ(t.GetObject().GetComponent<Probe>()->label, 3);
}

}  // namespace
