// Audio: the kit's one-shot sounds and the one way every kit sound source
// for effects is prepared. Both are static; they work in the runtime that is
// stepping (Runtime::Current()).
#pragma once

#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"

namespace Tarrow::Utils {

class Audio {
public:
    // Plays `clip` once at `position` on a new object "Tarrow_OneShotSound"
    // parked under the level cache, and has the engine destroy that object
    // after `lifetime` seconds of game time; a lifetime of 0 or less becomes
    // the clip's length. Without a clip the object stays silent where the
    // cache put it and, without a positive lifetime, goes at the end of the
    // frame. Callers may re-parent the returned transform; the destruction
    // still comes.
    static engine::Transform& PlayClipAtPoint(engine::Ref<engine::AudioClip> clip, engine::Vec3 position,
                                              float lifetime);

    // Prepares a source for effects: the settings' sound-effects output, no
    // play on creation, no loop, fully positioned, pitch at the current time
    // scale (so a slowed game sounds slowed). Call again before each one-shot.
    static void SetupForSFX(engine::AudioSource& source);

    // The sound source on `user`'s object, set up for effects; one is added
    // (with a warning naming the object) when the object has none.
    static engine::AudioSource& SFXSourceFor(engine::Component& user);

    // One of the clips, each as likely as the others; none from an empty list.
    static engine::Ref<engine::AudioClip> GetRandomClip(
        std::span<const engine::Ref<engine::AudioClip>> clips);
};

}  // namespace Tarrow::Utils
