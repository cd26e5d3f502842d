/*
 * Picks a sound by the surface of a ground hit and plays it on one shared source. The three play
 * methods go through GetSurfaceByHit, which prepares the source and returns the matching entry.
 * Footsteps then pass that entry's clips to PlayAnotherStep, which reorders the list as it draws;
 * ladders use the same function with their own clips.
 */
#include "kit/movement/footstep_sfx_manager.h"

#include <utility>

#include "engine/core/class_info.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"  // reading references and records
#include "kit/effects/surface_detector.h"
#include "kit/settings/game_settings.h"
#include "kit/utils/audio.h"

namespace Tarrow {

engine::AudioClip* PlayAnotherStep(std::vector<engine::Ref<engine::AudioClip>>& clips,
                                   engine::AudioSource& source) {
    if (clips.size() < 2) return nullptr;
    // The draw starts at 1 to leave out slot 0. With clips A, B, C, a draw of 2 plays C and leaves
    // C, B, A, so C cannot come next.
    const int n = source.GetRuntime().GetRandom().Range(1, static_cast<int>(clips.size()));
    const auto slot = static_cast<size_t>(n);
    engine::Ref<engine::AudioClip> played = clips[slot];
    source.PlayOnce(played);
    clips[slot] = clips[0];
    clips[0] = played;
    return played.Get();
}

void FootstepSFXManager::Created() {
    m_Audio = &Utils::Audio::SFXSourceFor(*this);
}

FootstepSFXManager::SurfaceData& FootstepSFXManager::GetSurfaceByHit(const engine::RayHit& hit) {
    m_Audio->output = GameSettings::SFXOutput();
    // Ties the pitch to the game's speed, so slowed time also deepens the sounds.
    m_Audio->pitch = GetRuntime().GetTime().timeScale;
    const int index = SurfaceDetector::GetSurfaceIndexByHit(hit);
    // The first entry with a matching index wins. It is returned by reference so that the new clip
    // order persists between steps.
    for (SurfaceData& entry : surfaces)
        if (entry.index == index) return entry;
    return generic;
}

void FootstepSFXManager::PlayJumpingSound(const engine::RayHit& hit) {
    m_Audio->PlayOnce(GetSurfaceByHit(hit).jumpingSFX, 1);
}

void FootstepSFXManager::PlayLandingSound(const engine::RayHit& hit) {
    m_Audio->PlayOnce(GetSurfaceByHit(hit).landingSFX, 1);
}

void FootstepSFXManager::PlayFootStepSound(const engine::RayHit& hit) {
    if (engine::AudioClip* played = PlayAnotherStep(GetSurfaceByHit(hit).footstepSounds, *m_Audio))
        m_Audio->clip = played;
}

void FootstepSFXManager::SurfaceData::Describe(engine::RecordBuilder<SurfaceData>& r) {
    r.Name("SurfaceData");
    r.Field("name", &SurfaceData::name)
        .Field("index", &SurfaceData::index)
        .Field("jumpingSFX", &SurfaceData::jumpingSFX)
        .Field("landingSFX", &SurfaceData::landingSFX)
        .Field("footstepSounds", &SurfaceData::footstepSounds);
}

void FootstepSFXManager::Describe(engine::ClassBuilder<FootstepSFXManager>& c) {
    c.Name("Tarrow.FootstepSFXManager");
    c.Field("generic", &FootstepSFXManager::generic).Field("surfaces", &FootstepSFXManager::surfaces);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::FootstepSFXManager);
