// FootstepSFXManager: the jump, landing and footstep sounds of the player,
// chosen by the surface under it. Each entry serves one index of the shared
// surface table; a surface no entry serves (or no surface) gets `generic`.
// The sounds play on the sound source of its own object.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace Tarrow {

class IFootstepSFXManager {
public:
    virtual ~IFootstepSFXManager() = default;
    // `hit` is the ground under the player.
    virtual void PlayJumpingSound(const engine::RayHit& hit) = 0;
    virtual void PlayLandingSound(const engine::RayHit& hit) = 0;
    virtual void PlayFootStepSound(const engine::RayHit& hit) = 0;
};

class FootstepSFXManager : public engine::Component, public IFootstepSFXManager {
public:
    struct SurfaceData {
        std::string name;  // for the author
        int index = 0;     // the surface index this entry serves
        engine::Ref<engine::AudioClip> jumpingSFX;
        engine::Ref<engine::AudioClip> landingSFX;
        // Two or more; slot 0 holds the clip played last and is never drawn.
        std::vector<engine::Ref<engine::AudioClip>> footstepSounds;

        static void Describe(engine::RecordBuilder<SurfaceData>& r);
    };

    SurfaceData generic;
    std::vector<SurfaceData> surfaces;

    void Created() override;
    void PlayJumpingSound(const engine::RayHit& hit) override;
    void PlayLandingSound(const engine::RayHit& hit) override;
    void PlayFootStepSound(const engine::RayHit& hit) override;

    static void Describe(engine::ClassBuilder<FootstepSFXManager>& c);

private:
    // The entry for the surface at the hit, with the source made ready to play.
    SurfaceData& GetSurfaceByHit(const engine::RayHit& hit);

    engine::AudioSource* m_Audio = nullptr;
};

// Plays one of `clips` other than the one in slot 0 on `source`, then keeps
// it in slot 0, so the same clip never plays twice in a row. Fewer than two
// clips: silence. Returns the clip played, or null.
engine::AudioClip* PlayAnotherStep(std::vector<engine::Ref<engine::AudioClip>>& clips,
                                   engine::AudioSource& source);

}  // namespace Tarrow
