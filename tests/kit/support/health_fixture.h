// Fixture for the kit's health kinds: the kit fixture with dormant templates
// made in code, access to a component's described fields by name (the scene
// data's way in, protected fields included), and test doubles that write
// what reaches them into one journal, in order.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/event_list.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/i_character.h"
#include "support/kit_fixture.h"

namespace kit_testing {

// What the doubles saw, in order; emptied by every HealthTest.
std::vector<std::string>& Journal();

// The target of event lists: each operation writes its name, the hit
// points of the health on its own object and, if it has a sound source, the
// one-shots playing on it ("Dead 0 sounds=1").
class EventProbe : public engine::Component {
public:
    void Damaged() { Write("Damaged"); }
    void Dead() { Write("Dead"); }
    void Pain() { Write("Pain"); }
    void RespawnStarted() { Write("RespawnStarted"); }
    void RespawnEnded() { Write("RespawnEnded"); }
    static void Describe(engine::ClassBuilder<EventProbe>& c);

private:
    void Write(const std::string& what) const;
};

// A death object or drop: takes "SetOwner" and "OnSpawn" as an explosion or
// a pick-up would, and writes them with its object's name.
class SpawnProbe : public engine::Component {
public:
    Tarrow::ICharacter* owner = nullptr;
    void SetOwner(Tarrow::ICharacter* character);
    void OnSpawn();
    static void Describe(engine::ClassBuilder<SpawnProbe>& c);
};

// A described field of a component, found by its scene name.
template <class T>
T& FieldOf(engine::Component& c, const std::string& name) {
    const engine::FieldInfo* f = c.Class().FindField(name);
    if (!f || f->access->Type() != typeid(T)) throw std::logic_error("no field " + name);
    return *static_cast<T*>(f->access->Address(c.Class().self(c)));
}

// An impact of `damage` from no source.
inline std::shared_ptr<Tarrow::DamageInfo> Hit(float damage, Tarrow::ICharacter* owner = nullptr) {
    return std::make_shared<Tarrow::DamageInfo>(damage, nullptr, owner, Tarrow::EDamageType::Impact);
}

class HealthTest : public KitTest {
protected:
    HealthTest() { Journal().clear(); }
    ~HealthTest() override;

    template <class T>
    static T& FieldOf(engine::Component& c, const std::string& name) {
        return kit_testing::FieldOf<T>(c, name);
    }
    // Adds an entry calling `operation` of the probe to the list.
    static void Listen(engine::EventList& list, EventProbe& probe, const std::string& operation) {
        list.Add(probe.GetObject(), probe.ClassName(), operation);
    }
    // A dormant template object (with a SpawnProbe), kept for the test.
    engine::SceneObject& Template(const std::string& name);

    static std::shared_ptr<Tarrow::DamageInfo> Hit(float damage, Tarrow::ICharacter* owner = nullptr) {
        return kit_testing::Hit(damage, owner);
    }
};

}  // namespace kit_testing
