/*
 * Turns events and spawn calls into lines of one shared journal, so a test can check both what
 * happened and in which order. The class descriptions register the methods by name, and each
 * recorded call ends in a push to that journal.
 */
#include "support/health_fixture.h"

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "kit/health/damage/i_health.h"

namespace kit_testing {

// The list is built on the first call and outlives the fixtures, so lines stay until a caller
// clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

void EventProbe::Describe(engine::ClassBuilder<EventProbe>& c) {
    c.Name("EventProbe");
    c.Operation("Damaged", &EventProbe::Damaged)
        .Operation("Dead", &EventProbe::Dead)
        .Operation("Pain", &EventProbe::Pain)
        .Operation("RespawnStarted", &EventProbe::RespawnStarted)
        .Operation("RespawnEnded", &EventProbe::RespawnEnded);
}

// A part is left out when its component is missing: at 40 hit points with no sound source, Pain
// writes "Pain 40".
void EventProbe::Write(const std::string& what) const {
    std::string line = what;
    if (const auto* health = GetObject().GetComponent<Tarrow::IHealth>())
        line += " " + std::to_string(health->CurrentHealth());
    if (const auto* audio = GetObject().GetComponent<engine::AudioSource>())
        line += " sounds=" + std::to_string(audio->OneShotCount());
    Journal().push_back(line);
}

void SpawnProbe::Describe(engine::ClassBuilder<SpawnProbe>& c) {
    c.Name("SpawnProbe");
    c.Event("SetOwner", &SpawnProbe::SetOwner).Event("OnSpawn", &SpawnProbe::OnSpawn);
}

void SpawnProbe::SetOwner(Tarrow::ICharacter* character) {
    owner = character;
    Journal().push_back("SetOwner " + Name());
}

void SpawnProbe::OnSpawn() {
    Journal().push_back("OnSpawn " + Name());
}

HealthTest::~HealthTest() = default;

engine::SceneObject& HealthTest::Template(const std::string& name) {
    engine::SceneObject& root = Dormant(name);
    root.AddComponent<SpawnProbe>();
    return root;
}

}  // namespace kit_testing
