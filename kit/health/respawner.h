// Respawner: brings a dead body or a collected pick-up back after a random
// time. StartRespawn hides the object after a delay, counts down a time drawn
// between minRespawnTime and maxRespawnTime, shows it again (back where it
// was created, or where it lay), sends it the named event "OnRespawn" and,
// if asked, grows it back to its size with a sound. An object without a
// Respawner is destroyed after the delay instead.
//
// The cycle runs on a timer object of its own ("respawTimerOf-<name>", one
// EmptyMono, under the level-cache root), so hiding the body does not stop
// it; a scene change takes the timer object and ends the cycle. A body
// destroyed during its cycle ends it quietly, timer object included. Nothing
// prevents two cycles for one body: each call runs its own.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/data_codec.h"
#include "engine/ui/event_list.h"
#include "kit/utils/empty_mono.h"

namespace Tarrow {

enum class ESpawnMode : int32_t { StartPosition = 0, SamePosition = 1 };

class Respawner : public engine::Component {
public:
    ESpawnMode spawnMode = ESpawnMode::StartPosition;
    float minRespawnTime = 15;                // seconds hidden, at least
    float maxRespawnTime = 20;                // seconds hidden, at most
    engine::Ref<engine::AudioClip> spawnSFX;  // played where the object reappears
    bool smoothScale = false;                 // grow back from a tenth of the size
    float scaleSpeed = 5;                     // size fractions per second; scene data keeps it within 1 .. 10
    engine::EventList RespawnStarted;         // when the object is hidden
    engine::EventList RespawnEnded;           // when it is back, after its "OnRespawn"
    // The running cycle's state, for display: share of the hidden time
    // passed, and whole seconds left of it.
    float progress = 1;
    int seconds = 0;

    // Takes the place the object comes back to.
    void Created() override;

    // Starts the cycle for bodyObj: hidden `delay` seconds of game time from
    // now, or destroyed then when it has no Respawner.
    static void StartRespawn(engine::SceneObject& bodyObj, float delay);

    static void Describe(engine::ClassBuilder<Respawner>& c);

private:
    // The cycle, on the timer object; it reaches the body only through refs.
    static engine::Routine RespawnRoutine(engine::Ref<Respawner> respawner, engine::Ref<EmptyMono> timer,
                                          float delay);
    // The growth from a tenth of the size back to the full size.
    static engine::Routine GrowBack(engine::Ref<engine::Transform> body, float scaleSpeed);

    engine::Vec3 nativePosition{0, 0, 0};
    engine::Quat nativeRotation = engine::IdentityRotation();
};

}  // namespace Tarrow

template <>
struct engine::EnumNames<Tarrow::ESpawnMode> {
    static constexpr std::array<std::pair<Tarrow::ESpawnMode, const char*>, 2> values{
        {{Tarrow::ESpawnMode::StartPosition, "StartPosition"},
         {Tarrow::ESpawnMode::SamePosition, "SamePosition"}}};
};
