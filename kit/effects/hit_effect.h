// HitEffect: what a kit shot or blow leaves where it lands: a decal quad on
// the hit surface, a hit sound and a particle burst, chosen by the surface
// index at the hit. The component sits on a template; SpawnHitEffect makes a
// copy per hit, attached to the hit object so that it moves with it and goes
// when that object is deactivated. A copy shows its decal for `lifetime`
// seconds, fades it (decals with a texture only) and destroys itself, taking
// its sound object and particle copy with it.
//
// The template carries a MeshHolder with a four-vertex quad whose texture
// coordinates are kDecalQuadUv (in that vertex order) and a Renderer whose
// material honours its colour's alpha.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/render/particle_system.h"
#include "engine/ui/texture.h"

namespace Tarrow {

class HitEffect : public engine::Component {
public:
    // One effect set: what a hit on one kind of surface shows. Empty members
    // show nothing of their kind.
    struct SurfaceData {
        std::string name;                         // for the author
        int index = 0;                            // the surface index this set answers
        engine::Ref<engine::Texture> hitTexture;  // an atlas of framesX x framesY cells
        engine::Ref<engine::AudioClip> hitSound;
        engine::Ref<engine::ParticleSystem> hitParticle;  // a template

        static void Describe(engine::RecordBuilder<SurfaceData>& r);
    };

    float lifetime = 3.75f;             // seconds before fading or removal
    int framesX = 2;                    // columns of the decal atlas
    int framesY = 2;                    // rows of the decal atlas
    SurfaceData generic;                // used when no entry of `surfaces` matches
    std::vector<SurfaceData> surfaces;  // searched in order
    // Display states of the authoring tool; nothing reads them.
    bool mainFo = false;
    bool surfacesFo = false;

    // Makes one copy of `hitObject` (a template) for a ray or sphere cast hit.
    // Hits without a collider or on a trigger are ignored; without a template
    // one error line is written. showHitTexture false leaves the decal
    // untextured (invisible) while the sound and particles still play.
    static void SpawnHitEffect(engine::Ref<HitEffect> hitObject, const engine::RayHit& hit,
                               bool showHitTexture);

    // A copy taken out of the hierarchy (its hit object deactivated) goes at once.
    void Disabled() override;

    static void Describe(engine::ClassBuilder<HitEffect>& c);

private:
    // Sets up a fresh copy: its turn, sound, particles, atlas cell and removal.
    void Configure(engine::Ref<engine::Texture> texture, engine::Ref<engine::AudioClip> sound,
                   engine::Ref<engine::ParticleSystem> particle);
    // Plays the particle template's burst as a child of this copy; its start lifetime.
    float PlayParticle(const engine::ParticleSystem& particle);
    // Moves the quad's texture coordinates into a random atlas cell.
    void ChooseAtlasCell();
    // Started by name ("RemoveDecal"): shows the decal, waits, fades, destroys.
    engine::Routine RemoveDecal(engine::Ref<engine::Texture> texture);
};

}  // namespace Tarrow
