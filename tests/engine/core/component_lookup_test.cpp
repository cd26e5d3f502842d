#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/fixture.h"

using engine::CastComponent;
using engine::Component;
using engine::SceneObject;

// A named namespace: the registered names ("lookup_test.Base") stay apart from other tests'.
namespace lookup_test {

// Interfaces that are no components, each answering who it is, so that a
// pointer at the wrong part of an object shows as a wrong answer.
struct Speaker {
    virtual ~Speaker() = default;
    virtual int Says() const = 0;
};
struct Counter {
    virtual ~Counter() = default;
    virtual int Count() const = 0;
};

struct Base : Component {
    int base = 1;
};
struct Derived : Base {
    int derived = 2;
};
// Never registered by name, and more than one level below a registered class.
struct Deeper : Derived {};
struct Unrelated : Component {};
// The interfaces after the component base, so their parts sit at an offset.
struct Talker : Component, Speaker, Counter {
    int Says() const override { return 10; }
    int Count() const override { return 11; }
};
// An interface before the component base: its part sits before the Component part.
struct Front : Speaker, Component {
    int Says() const override { return 20; }
};
// Takes an interface in through a derived class, beside another base's fields.
struct LoudTalker : Talker {
    double volume = 3;
    int Says() const override { return 30; }
};

ENGINE_REGISTER_CLASS(Base);
ENGINE_REGISTER_CLASS(Derived);
ENGINE_REGISTER_CLASS(Unrelated);
ENGINE_REGISTER_CLASS(Talker);
ENGINE_REGISTER_CLASS(Front);
ENGINE_REGISTER_CLASS(LoudTalker);

class ComponentLookupTest : public testing_support::RuntimeTest {
protected:
    // One object of each class, each holding only that class (after its transform).
    template <class T>
    T& Sole(const char* name) {
        return Create(name).AddComponent<T>();
    }
};

// Every lookup must give what a cast gives: the same pointer, or none.
template <class T>
void ExpectSameAsCast(Component& c, const char* what) {
    T* expected = dynamic_cast<T*>(&c);
    for (int ask = 0; ask < 2; ++ask)  // the first answer is learnt, the second read back
        EXPECT_EQ(CastComponent<T>(c), expected) << what << " as " << typeid(T).name() << ", ask " << ask;
}

TEST_F(ComponentLookupTest, IsATestAgreesWithACastForEveryClassAndQuery) {
    std::vector<Component*> all = {&Sole<Base>("base"),      &Sole<Derived>("derived"),
                                   &Sole<Deeper>("deeper"),  &Sole<Unrelated>("unrelated"),
                                   &Sole<Talker>("talker"),  &Sole<Front>("front"),
                                   &Sole<LoudTalker>("loud")};
    all.push_back(&all[0]->GetTransform());
    // Twice over in both orders, so that each answer is met first as a yes and as a no.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            const char* what = c->GetObject().Name().c_str();
            ExpectSameAsCast<Base>(*c, what);
            ExpectSameAsCast<Derived>(*c, what);
            ExpectSameAsCast<Deeper>(*c, what);
            ExpectSameAsCast<Unrelated>(*c, what);
            ExpectSameAsCast<Talker>(*c, what);
            ExpectSameAsCast<Speaker>(*c, what);
            ExpectSameAsCast<Counter>(*c, what);
            ExpectSameAsCast<engine::Transform>(*c, what);
            ExpectSameAsCast<Component>(*c, what);
        }
        std::reverse(all.begin(), all.end());
    }
}

TEST_F(ComponentLookupTest, InterfacePointersReachTheRightPart) {
    struct Case {
        Component* component;
        int says;  // 0: not a speaker
        int count;
    };
    const Case cases[] = {
        {&Sole<Talker>("talker"), 10, 11},
        {&Sole<Front>("front"), 20, 0},
        {&Sole<LoudTalker>("loud"), 30, 11},
        {&Sole<Derived>("derived"), 0, 0},
    };
    for (const Case& c : cases) {
        const char* what = c.component->GetObject().Name().c_str();
        const Speaker* s = c.component->GetComponent<Speaker>();
        const Counter* n = c.component->GetComponent<const Counter>();
        EXPECT_EQ(s ? s->Says() : 0, c.says) << what;
        EXPECT_EQ(n ? n->Count() : 0, c.count) << what;
    }
    auto* loud = cases[2].component->GetComponent<LoudTalker>();
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(loud->volume, 3);  // the derived class's own fields, through the class-id path
}

TEST_F(ComponentLookupTest, ObjectLookupsKeepAttachmentOrderAndCountDerivedClasses) {
    SceneObject& o = Create("o");
    auto& unrelated = o.AddComponent<Unrelated>();
    auto& derived = o.AddComponent<Derived>();
    auto& base = o.AddComponent<Base>();
    auto& loud = o.AddComponent<LoudTalker>();
    EXPECT_EQ(o.GetComponent<Base>(), &derived);
    EXPECT_EQ(o.GetComponents<Base>(), (std::vector<Base*>{&derived, &base}));
    EXPECT_EQ(o.GetComponents<Speaker>(), (std::vector<Speaker*>{&loud}));
    EXPECT_EQ(o.GetComponent<Unrelated>(), &unrelated);
    EXPECT_EQ(o.GetComponent<Front>(), nullptr);
    EXPECT_EQ(o.GetComponent<const Derived>(), &derived);
    EXPECT_EQ(derived.GetComponent<Talker>(), &loud);  // from a component, on its own object
}

TEST_F(ComponentLookupTest, ChildrenParentsAndSceneSearches) {
    // root (Base) -> middle (inactive) -> leaf (Talker);  root -> side (Derived)
    SceneObject& root = Create("root");
    SceneObject& middle = Create("middle", &root.GetTransform());
    SceneObject& leaf = Create("leaf", &middle.GetTransform());
    SceneObject& side = Create("side", &root.GetTransform());
    auto& rootBase = root.AddComponent<Base>();
    auto& talker = leaf.AddComponent<Talker>();
    auto& sideDerived = side.AddComponent<Derived>();
    middle.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Speaker>(), nullptr);  // only below an inactive object
    EXPECT_EQ(root.GetComponentInChildren<Speaker>(true), &talker);
    EXPECT_EQ(root.GetComponentInChildren<Derived>(), &sideDerived);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &rootBase);  // itself first
    std::vector<Base*> bases;
    root.GetComponentsInChildren(bases, true);
    EXPECT_EQ(bases, (std::vector<Base*>{&rootBase, &sideDerived}));
    EXPECT_EQ(talker.GetComponentInParent<Base>(), &rootBase);
    EXPECT_EQ(talker.GetComponentInParent<Speaker>(), &talker);
    EXPECT_EQ(side.GetComponentInParent<Talker>(), nullptr);

    EXPECT_EQ(runtime.FindComponent<Speaker>(), nullptr);
    EXPECT_EQ(runtime.FindComponent<Speaker>(true), &talker);
    EXPECT_EQ(runtime.FindComponents<Base>(), (std::vector<Base*>{&rootBase, &sideDerived}));
    middle.SetActive(true);
    EXPECT_EQ(runtime.FindComponents<Counter>(), (std::vector<Counter*>{&talker}));
}

// Class descriptions made by hand share class id 0: no answer may be kept for them.
template <class T>
engine::ClassInfo HandMade() {
    engine::ClassInfo info;
    info.name = "HandMade";
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    return info;
}

TEST_F(ComponentLookupTest, HandMadeDescriptionsAreNotMistakenForEachOther) {
    const engine::ClassInfo talkerClass = HandMade<Talker>(), baseClass = HandMade<Base>();
    SceneObject& a = Create("a");
    SceneObject& b = Create("b");
    a.AddComponent(talkerClass);
    b.AddComponent(baseClass);
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(a.GetComponent<Speaker>(), nullptr);
        EXPECT_EQ(a.GetComponent<Speaker>()->Says(), 10);
        EXPECT_EQ(b.GetComponent<Speaker>(), nullptr);
        EXPECT_NE(b.GetComponent<Base>(), nullptr);
        EXPECT_EQ(a.GetComponent<Base>(), nullptr);
    }
}

}  // namespace lookup_test
