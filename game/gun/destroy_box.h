// destroy_Box: plays a burst effect with a sound in every frame while the
// application clock is between 5 and 5.3 seconds, and logs that clock every
// frame. Its window is fixed on the application clock, not the scene's start.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"

class destroy_Box : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particle;  // copied and played
    engine::Ref<engine::AudioSource> audiosur;
    engine::Ref<engine::SceneObject> damageBox;  // read by no step
    engine::Ref<engine::Transform> gameobj;      // where the copies appear

    // Bound to a scene event; does nothing.
    void ShootObjevt() {}
    void Frame() override;

    static void Describe(engine::ClassBuilder<destroy_Box>& c);
};
