/*
 * Exercises a list of callbacks whose members may come and go at any moment, even while the list
 * is being walked. Listeners made by Note append their name and the argument to a shared list of
 * calls, so a test adds some, invokes the list and compares the exact sequence. Connections
 * returned by Add are used to remove listeners and to ask whether they are still there. Further
 * tests tie a listener's life to an engine object or to a scope, destroy the list from inside its
 * own walk, and let a listener throw.
 */
#include "engine/core/listeners.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/fixture.h"

using engine::Connection;
using engine::Listeners;
using engine::ScopedConnection;

namespace {

using Calls = std::vector<std::string>;

class ListenersTest : public testing_support::RuntimeTest {
public:  // for the listener objects below
    Listeners<int> changed;
    Calls calls;
    // A listener that notes its name and the argument.
    std::function<void(int)> Note(const std::string& name) {
        // The name is copied, since the parameter may be gone when the listener runs. The fixture
        // is held by pointer, so the function must not be called after the test has ended.
        return [this, name](int v) { calls.push_back(name + std::to_string(v)); };
    }
};

TEST_F(ListenersTest, CalledInOrderUntilDisconnectedOrCleared) {
    Connection a = changed.Add(Note("a"));
    Connection b = changed.Add(Note("b"));
    changed.Add(Note("c"));
    changed.Invoke(1);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "c1"}));

    b.Disconnect();
    b.Disconnect();  // a second time does nothing
    EXPECT_FALSE(b.Connected());
    EXPECT_TRUE(a.Connected());
    EXPECT_EQ(changed.Count(), 2u);
    changed.Invoke(2);
    EXPECT_EQ(calls, (Calls{"a1", "b1", "c1", "a2", "c2"}));

    changed.Clear();
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(changed.Empty());
    changed.Invoke(3);
    // Three calls from the first invocation and two from the second; the cleared list adds none.
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(ListenersTest, ChangesDuringAnInvocationAreSafe) {
    struct Case {
        const char* what;
        // Called as the first listener, with the connections of the second and third.
        std::function<void(Connection& self, Connection& second)> act;
        Calls first, second;  // the calls of the first and of the next invocation
    };
    // The rules behind the expected calls: a listener removed during a walk is not reached later
    // in that walk, one that removes itself still finishes its call, and one that is added waits
    // for the next walk. So "late" is missing from the calls with 1 and appears as "late2".
    const Case cases[] = {
        {"removes a later one", [](Connection&, Connection& second) { second.Disconnect(); },
         Calls{"first1", "third1"}, Calls{"first2", "third2"}},
        {"removes itself", [](Connection& self, Connection&) { self.Disconnect(); },
         Calls{"first1", "second1", "third1"}, Calls{"second2", "third2"}},
        {"clears all", [this](Connection&, Connection&) { changed.Clear(); }, Calls{"first1"}, Calls{}},
        {"adds one", [this](Connection&, Connection&) { changed.Add(Note("late")); },
         Calls{"first1", "second1", "third1"}, Calls{"first2", "second2", "third2", "late2"}},
        {"invokes again",
         [this](Connection& self, Connection&) {
             // Disconnecting first keeps this listener out of the inner walk. The inner walk gives
             // second9 and third9, and then the outer one goes on with its own argument to second1
             // and third1.
             self.Disconnect();
             changed.Invoke(9);
         },
         Calls{"first1", "second9", "third9", "second1", "third1"}, Calls{"second2", "third2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first listener of the pass before holds references to that pass's local variables,
        // so it has to be gone before the list is invoked again.
        changed.Clear();
        calls.clear();
        // Declared ahead of the listener that captures them by reference; both are filled in by
        // the time Invoke runs it.
        Connection self, second;
        bool acted = false;
        self = changed.Add([&](int v) {
            calls.push_back("first" + std::to_string(v));
            // The act happens in the first invocation only, so the second one shows its lasting
            // effect without repeating it.
            if (!acted) {
                acted = true;
                c.act(self, second);
            }
        });
        second = changed.Add(Note("second"));
        changed.Add(Note("third"));
        changed.Invoke(1);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        changed.Invoke(2);
        EXPECT_EQ(calls, c.second);
    }
}

TEST_F(ListenersTest, AListenerThatAddsManyKeepsItsOwnStateWhileItRuns) {
    // A small listener lives inside the list; growing the list under it
    // would free it while it runs (the sanitizer build reports that).
    struct Adder {
        ListenersTest* test;
        void operator()(int v) const {
            for (int i = 0; i < 16; ++i) test->changed.Add(test->Note("late"));
            // Reads the listener's own member after the sixteen additions, which is where a
            // listener moved or freed by the growing list would show.
            test->calls.push_back("adder" + std::to_string(v));
        }
    };
    Connection adder = changed.Add(Adder{this});
    changed.Invoke(1);
    EXPECT_EQ(calls, Calls{"adder1"});
    adder.Disconnect();
    calls.clear();
    changed.Invoke(2);
    // The first walk called none of the added listeners, and with the adder removed exactly its
    // sixteen additions answer the second.
    EXPECT_EQ(calls, Calls(16, "late2"));
}

TEST_F(ListenersTest, AListenerWithAnOwnerEndsWhenTheOwnerIsDestroyed) {
    struct Owner : engine::Component {};
    auto& holder = Create("holder");
    auto& component = holder.AddComponent<Owner>();
    auto& object = Create("object");
    Connection byComponent = changed.Add(component, Note("component"));
    Connection byObject = changed.Add(object, Note("object"));
    changed.Add(Note("free"));
    changed.Invoke(1);
    EXPECT_EQ(calls, (Calls{"component1", "object1", "free1"}));

    runtime.Destroy(component);
    runtime.Destroy(object);
    changed.Invoke(2);  // destruction waits for the end of the frame
    Step();
    EXPECT_FALSE(byComponent.Connected());
    EXPECT_FALSE(byObject.Connected());
    // Listeners of destroyed owners leave the count as well; only "free", which has no owner,
    // remains.
    EXPECT_EQ(changed.Count(), 1u);
    // New objects that take the freed slots do not bring the listeners back.
    for (int i = 0; i < 4; ++i) Create("new").AddComponent<Owner>();
    changed.Invoke(3);
    EXPECT_EQ(calls, (Calls{"component1", "object1", "free1", "component2", "object2", "free2", "free3"}));
}

TEST_F(ListenersTest, DestroyedDuringAnInvocationTheWalkStops) {
    auto owned = std::make_unique<Listeners<int>>();
    Connection first = owned->Add([&](int) {
        calls.push_back("first");
        // Destroys the list, and with it this listener, while Invoke is still running. Nothing
        // captured may be used after this statement, and the walk must end without touching the
        // list, so "second" is not called.
        owned.reset();
    });
    owned->Add([&](int) { calls.push_back("second"); });
    owned->Invoke(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, Calls{"first"});
    EXPECT_FALSE(first.Connected());
    first.Disconnect();  // outliving its listeners, it does nothing
}

TEST_F(ListenersTest, AScopedConnectionRemovesItsListenerWhenItGoes) {
    {
        ScopedConnection scoped = changed.Add(Note("scoped"));
        // The move hands over the duty to remove the listener. The emptied source must not remove
        // it too, and the call with 1 still arrives.
        ScopedConnection moved = std::move(scoped);
        EXPECT_FALSE(
            scoped.Connected());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_TRUE(moved.Connected());
        changed.Invoke(1);
    }
    ScopedConnection kept = changed.Add(Note("kept"));
    // Release gives back a plain connection and leaves the listener in the list, as kept2 below
    // shows.
    Connection released = kept.Release();
    { ScopedConnection replaced = changed.Add(Note("replaced")); }
    changed.Invoke(2);
    EXPECT_EQ(calls, (Calls{"scoped1", "kept2"}));
    EXPECT_TRUE(released.Connected());
}

TEST_F(ListenersTest, AGuardKeepsTheWalkGoingPastAListenerThatThrows) {
    changed.Add([](int) { throw std::runtime_error("bad listener"); });
    changed.Add(Note("after"));
    int caught = 0;
    // Each call is handed to the guard, which decides how to run it. Because the exception is
    // caught inside the guard, the walk never sees it and goes on to "after".
    changed.InvokeGuarded(
        [&](auto& call) {
            try {
                call();
            } catch (const std::runtime_error&) {
                ++caught;
            }
        },
        1);
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(calls, Calls{"after1"});
    // Unguarded, the exception reaches the caller and the listeners stay usable.
    EXPECT_THROW(changed.Invoke(2), std::runtime_error);
    Connection late = changed.Add(Note("late"));
    EXPECT_TRUE(late.Connected());
    // The throwing listener is not dropped for its failure: it counts along with "after" and
    // "late".
    EXPECT_EQ(changed.Count(), 3u);
}

}  // namespace
