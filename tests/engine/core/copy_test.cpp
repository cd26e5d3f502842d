/*
 * Checks what Runtime::Copy does with a tree of objects: which references it redirects, which
 * fields it carries over, when the creation steps run and where the copy ends up. The sources are
 * live objects as well as a dormant template held in an ObjectTree. Linker supplies the
 * references, single and in a list.
 */
#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "support/fixture.h"
#include "support/recorder.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

namespace {

// A component with references of every kind that copying must handle.
struct Linker : engine::Component {
    Ref<SceneObject> object;
    Ref<engine::Transform> transform;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> many;
    float value = 0;
    int runtimeState = 0;  // not described: a copy starts from the default
    static void Describe(engine::ClassBuilder<Linker>& c) {
        c.Field("object", &Linker::object);
        c.Field("transform", &Linker::transform);
        c.Field("peer", &Linker::peer);
        c.Field("many", &Linker::many);
        c.Field("value", &Linker::value);
    }
};

class CopyTest : public testing_support::RuntimeTest {};

// The two peer links form a loop, so whichever Linker is copied first refers to one that is copied
// later.
TEST_F(CopyTest, InternalReferencesAreRedirectedAndExternalOnesKept) {
    auto& outside = Create("outside");
    auto& root = Create("root");
    root.SetTag("Enemy");
    root.SetLayer(9);
    auto& child = Create("child", &root.GetTransform());
    child.GetTransform().SetLocalPosition({0, 2, 0});
    auto& a = root.AddComponent<Linker>();
    auto& b = child.AddComponent<Linker>();
    a.object = &child;
    a.transform = &child.GetTransform();
    a.peer = &b;
    // One link leads out of the tree and one into it, in the same list, so the elements have to be
    // judged one by one.
    a.many = {&outside, &root};
    a.value = 2.5f;
    a.runtimeState = 7;
    b.object = &outside;
    b.peer = &a;

    SceneObject& copy = runtime.Copy(root, Vec3(10, 0, 0), engine::IdentityRotation());
    ASSERT_NE(&copy, &root);
    SceneObject& copyChild = copy.GetTransform().Child(0).GetObject();
    auto* ca = copy.GetComponent<Linker>();
    auto* cb = copyChild.GetComponent<Linker>();
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(copy.Name(), "root");
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.Layer(), 9);
    EXPECT_EQ(ca->object.Get(), &copyChild);
    EXPECT_EQ(ca->transform.Get(), &copyChild.GetTransform());
    EXPECT_EQ(ca->peer.Get(), cb);
    EXPECT_EQ(cb->peer.Get(), ca);
    EXPECT_EQ(ca->many[0].Get(), &outside);  // outside the tree: kept
    EXPECT_EQ(ca->many[1].Get(), &copy);
    EXPECT_EQ(cb->object.Get(), &outside);
    EXPECT_EQ(ca->value, 2.5f);
    EXPECT_EQ(ca->runtimeState, 0);
    // The root's (10, 0, 0) plus the child's local (0, 2, 0), as the copy is not rotated.
    EXPECT_EQ(copyChild.GetTransform().Position(), Vec3(10, 2, 0));
    // The original is untouched.
    EXPECT_EQ(a.object.Get(), &child);
    EXPECT_EQ(b.peer.Get(), &a);
}

TEST_F(CopyTest, CreationAndEnableStepsRunInsideTheCopyCall) {
    engine::ObjectTree tmpl;
    auto& t = tmpl.Add("template");
    // The label is set just before a Recorder is added, and the journal entries below begin with
    // it.
    testing_support::Recorder::NextLabel() = "t";
    t.AddComponent<testing_support::Recorder>();
    auto& inactiveChild = tmpl.Add("sleeping", &t);
    inactiveChild.SetActive(false);
    testing_support::Recorder::NextLabel() = "s";
    inactiveChild.AddComponent<testing_support::Recorder>();

    auto& journal = testing_support::Recorder::Journal();
    // Drops anything written while the template was built, so that what follows comes from the
    // copies.
    journal.clear();
    runtime.Copy(t, Vec3(0), engine::IdentityRotation());
    // There is no entry for s: the inactive child gets neither step when it is copied.
    EXPECT_EQ(journal, (std::vector<std::string>{"t:created", "t:enabled"}));
    runtime.Copy(t, Vec3(0), engine::IdentityRotation());
    EXPECT_EQ(journal.size(), 4u);  // a dormant template can be copied again and again
    EXPECT_FALSE(t.IsLive());
}

// The pose is in world space even when a parent is given. Were it read as local, the parent's 90
// degrees of yaw would turn the 45 into 135 and move the position away from (3, 4, 5).
TEST_F(CopyTest, CopyOfALiveObjectUnderAParentKeepsTheGivenWorldPose) {
    auto& parent = Create("parent");
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto& src = Create("src");
    const engine::Quat rot = engine::math::Euler(0, 45, 0);
    SceneObject& copy = runtime.Copy(src, Vec3(3, 4, 5), rot, &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    const Vec3 p = copy.GetTransform().Position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(p.z, 5, 1e-5);
    EXPECT_NEAR(engine::math::Angle(copy.GetTransform().Rotation(), rot), 0, 1e-3);
}

}  // namespace
