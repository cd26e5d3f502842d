/*
 * Checks how an event sent by name finds its handlers among the components of one object. The
 * component types register handlers in Describe, and each handler appends a line to one shared
 * list, so the tests can compare both which handlers ran and in what order. The name, the
 * parameter count, the argument type and the class that declares the handler all decide whether a
 * call is made.
 */
#include "kit/utils/event_handler.h"

#include <gtest/gtest.h>

#include "support/kit_fixture.h"

using Tarrow::Utils::EventHandler;

namespace {

// Counts the calls of every handler, by class and event.
std::vector<std::string>& Calls() {
    // The list lives as long as the program, so entries would carry over from test to test if the
    // fixture's constructor did not clear it.
    static std::vector<std::string> calls;
    return calls;
}

struct Pickup : engine::Component {
    void OnSpawn() { Calls().push_back("Pickup.OnSpawn"); }
    void SetOwner(int owner) { Calls().push_back("Pickup.SetOwner " + std::to_string(owner)); }
    static void Describe(engine::ClassBuilder<Pickup>& c) {
        c.Event("OnSpawn", &Pickup::OnSpawn).Event("SetOwner", &Pickup::SetOwner);
    }
};

struct Explosion : engine::Component {
    void OnSpawn() { Calls().push_back("Explosion.OnSpawn"); }
    // Same event name and parameter count as in Pickup but another type, so only the argument sent
    // can tell the two apart.
    void SetOwner(const std::string& owner) { Calls().push_back("Explosion.SetOwner " + owner); }
    static void Describe(engine::ClassBuilder<Explosion>& c) {
        c.Event("OnSpawn", &Explosion::OnSpawn).Event("SetOwner", &Explosion::SetOwner);
    }
};

// Only inherit the handlers, with a description of their own and without one.
struct DescribedPickup : Pickup {
    static void Describe(engine::ClassBuilder<DescribedPickup>& c) { c.Inherit<Pickup>(); }
};
struct PlainPickup : Pickup {};

// The right name with another parameter count.
struct Counter : engine::Component {
    void OnSpawn(int n) { Calls().push_back("Counter.OnSpawn " + std::to_string(n)); }
    static void Describe(engine::ClassBuilder<Counter>& c) { c.Event("OnSpawn", &Counter::OnSpawn); }
};

class EventHandlerTest : public kit_testing::KitTest {
protected:
    EventHandlerTest() { Calls().clear(); }
};

TEST_F(EventHandlerTest, EachBehaviourWhoseOwnClassDeclaresTheHandlerIsCalledOnce) {
    engine::SceneObject& o = Create("Drop");
    o.AddComponent<Counter>();
    o.AddComponent<Explosion>();
    o.AddComponent<DescribedPickup>();
    o.AddComponent<PlainPickup>();
    auto& pickup = o.AddComponent<Pickup>();
    pickup.SetEnabled(false);  // disabled behaviours take events too

    EXPECT_EQ(&EventHandler::Send(o, "OnSpawn"), &o);
    // The order is that in which the components were added. Counter is passed over because its
    // handler wants an argument, and the two derived pickups because they only inherit theirs.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Explosion.OnSpawn", "Pickup.OnSpawn"}));
    Calls().clear();
    // A component as the receiver stands for its whole object: the call reaches Counter, and the
    // component itself is handed back.
    EXPECT_EQ(&EventHandler::Send(pickup, "OnSpawn", 5), &pickup);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Counter.OnSpawn 5"});
    Calls().clear();
    // Event names are case-sensitive, and no handler here takes two arguments.
    EventHandler::Send(o, "onSpawn");
    EventHandler::Send(o, "OnSpawn", 1, 2);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventHandlerTest, AnArgumentOfAnotherTypeSkipsOnlyThatHandler) {
    engine::SceneObject& o = Create("Drop");
    o.AddComponent<Explosion>();
    o.AddComponent<Pickup>();
    // Explosion comes first and cannot take an int, so this also shows that its error does not
    // keep Pickup from being called.
    EventHandler::Send(o, "SetOwner", 3);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Pickup.SetOwner 3"});
    EXPECT_EQ(log.CountContaining("Error in "), 1);
    EXPECT_EQ(log.CountContaining("of 'Drop'"), 1);
    Calls().clear();
    EventHandler::Send(o, "SetOwner", std::string("player"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"Explosion.SetOwner player"});
}

}  // namespace
