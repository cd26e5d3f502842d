/*
 * Checks which objects stay in the runtime's list after destructions, and in what order. Each case
 * builds the same seven objects, runs its own destroy calls and then steps once, since the names
 * are compared only after that step. A new object is then added to show that it goes to the end.
 * The cases share one runtime, so each must leave it empty for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fixture.h"

using engine::SceneObject;
using Names = std::vector<std::string>;

namespace {

// Destroys another object from its destroy step, as a behaviour cleaning up after itself may.
struct TakesAlong : engine::Component {
    engine::Ref<SceneObject> other;
    void Destroyed() override {
        if (SceneObject* o = other.Get()) GetRuntime().Destroy(*o);
    }
};

class SceneObjectsTest : public testing_support::RuntimeTest {
protected:
    Names Listed() const {
        Names names;
        for (const auto& o : runtime.Objects()) names.push_back(o->Name());
        return names;
    }
};

TEST_F(SceneObjectsTest, DestroyedObjectsLeaveTheListAndTheRestKeepSceneOrder) {
    struct Case {
        const char* what;
        std::function<void(std::vector<SceneObject*>&)> destroy;  // given o0..o5; o3c, under o3, is made last
        Names left;
    };
    const Case cases[] = {
        {"the first",
         [&](std::vector<SceneObject*>& o) { runtime.Destroy(*o[0]); },
         {"o1", "o2", "o3", "o4", "o5", "o3c"}},
        {"the last",
         [&](std::vector<SceneObject*>& o) { runtime.Destroy(*o[5]); },
         {"o0", "o1", "o2", "o3", "o4", "o3c"}},
        {"scattered, out of order",
         [&](std::vector<SceneObject*>& o) {
             runtime.Destroy(*o[4]);
             runtime.Destroy(*o[1]);
             runtime.Destroy(*o[2]);
         },
         {"o0", "o3", "o5", "o3c"}},
        {"a parent with its child, the child also on its own",
         [&](std::vector<SceneObject*>& o) {
             // The child is reached twice, once by its own call and once through its parent o3,
             // yet the other five names must be left untouched.
             runtime.Destroy(*runtime.FindObject("o3c"));
             runtime.Destroy(*o[3]);
         },
         {"o0", "o1", "o2", "o4", "o5"}},
        {"one taken along by another's destroy step",
         [&](std::vector<SceneObject*>& o) {
             // The destroy of o5 is asked for while o1 is itself being destroyed, and one Step()
             // must be enough for both to go.
             o[1]->AddComponent<TakesAlong>().other = o[5];
             runtime.Destroy(*o[1]);
         },
         {"o0", "o2", "o3", "o4", "o3c"}},
        {"all",
         [&](std::vector<SceneObject*>& o) {
             // o holds just o0 to o5; o3c has to go with its parent o3 for the list to end up
             // empty.
             for (SceneObject* x : o) runtime.Destroy(*x);
         },
         {}},
    };
    for (const Case& c : cases) {
        std::vector<SceneObject*> o;
        o.reserve(6);
        for (int i = 0; i < 6; ++i) o.push_back(&Create("o" + std::to_string(i)));
        // Listed last although it sits under o3, so the expected order is that of creation, not of
        // the hierarchy.
        Create("o3c", &o[3]->GetTransform());
        c.destroy(o);
        Step();
        EXPECT_EQ(Listed(), c.left) << c.what;
        // A new object goes after the survivors.
        Create("new");
        Names withNew = c.left;
        withNew.push_back("new");
        EXPECT_EQ(Listed(), withNew) << c.what;
        // Destroying the roots is enough, as children go with them. The loop relies on Destroy
        // leaving the list in place until the Step() below.
        for (const auto& x : runtime.Objects())
            if (!x->GetTransform().Parent()) runtime.Destroy(*x);
        Step();
        ASSERT_TRUE(runtime.Objects().empty()) << c.what;
    }
}

}  // namespace
