/*
 * Spawns a configured copy of a template at a hit and runs it until it removes itself. The static
 * entry picks the effect set and places the copy; Configure then adds sound and particles, settles
 * the lifetime and starts the removal routine. That routine and Disabled are the two ways a copy
 * ends, and both destroy the whole object. The template is read through a const pointer, so
 * per-hit changes land on the copy.
 */
#include "kit/effects/hit_effect.h"

#include <algorithm>
#include <any>

#include "engine/core/runtime.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/renderer.h"
#include "kit/effects/decal_atlas.h"
#include "kit/effects/surface_detector.h"
#include "kit/utils/audio.h"
#include "kit/utils/component_extensions.h"

namespace Tarrow {

namespace {

// How far a decal floats off its surface, so that it never fights it for depth.
constexpr float kSurfaceOffset = 0.0003f;
// Atlas sides a template may declare; the product stays far from overflow.
constexpr double kMaxAtlasFrames = 4096;

}  // namespace

void HitEffect::SurfaceData::Describe(engine::RecordBuilder<SurfaceData>& r) {
    r.Name("SurfaceData");
    r.Field("name", &SurfaceData::name)
        .Field("index", &SurfaceData::index)
        .Field("hitTexture", &SurfaceData::hitTexture)
        .Field("hitSound", &SurfaceData::hitSound)
        .Field("hitParticle", &SurfaceData::hitParticle);
}

void HitEffect::Describe(engine::ClassBuilder<HitEffect>& c) {
    // The upper limit keeps framesX * framesY at 16,777,216 or less, well inside int; the lower
    // limit of 1 keeps the atlas divisions away from zero.
    c.Field("lifetime", &HitEffect::lifetime)
        .Field("framesX", &HitEffect::framesX, engine::FieldRule::Between(1, kMaxAtlasFrames))
        .Field("framesY", &HitEffect::framesY, engine::FieldRule::Between(1, kMaxAtlasFrames))
        .Field("generic", &HitEffect::generic)
        .Field("surfaces", &HitEffect::surfaces)
        .Field("mainFo", &HitEffect::mainFo)
        .Field("surfacesFo", &HitEffect::surfacesFo)
        .RoutineEntry("RemoveDecal", &HitEffect::RemoveDecal);
}
ENGINE_REGISTER_CLASS(HitEffect);

void HitEffect::SpawnHitEffect(engine::Ref<HitEffect> hitObject, const engine::RayHit& hit,
                               bool showHitTexture) {
    // This test must come first: the error line below reaches the log through the collider.
    if (!hit.collider || hit.collider->isTrigger) return;
    const HitEffect* prototype = hitObject.Get();
    if (!prototype) {
        hit.collider->GetRuntime().GetLog().Error("ERROR: Decal Object is not setup!");
        return;
    }
    // The first entry for the surface wins, empty members included.
    const int surface = SurfaceDetector::GetSurfaceIndexByHit(hit);
    const auto match = std::find_if(prototype->surfaces.begin(), prototype->surfaces.end(),
                                    [surface](const SurfaceData& s) { return s.index == surface; });
    // Sets are not merged: a matching entry with no sound stays silent and does not borrow the
    // generic sound.
    const SurfaceData& set = match != prototype->surfaces.end() ? *match : prototype->generic;
    const engine::Ref<engine::Texture> texture = showHitTexture ? set.hitTexture : nullptr;
    const engine::Ref<engine::AudioClip> sound = set.hitSound;
    const engine::Ref<engine::ParticleSystem> particle = set.hitParticle;

    const engine::Vec3 position = hit.point + hit.normal * kSurfaceOffset;
    // Turns the copy's forward axis onto the surface normal, which the random turn in Configure
    // relies on.
    const engine::Quat rotation = engine::math::FromToRotation(engine::kForward, hit.normal);
    HitEffect& copy = ComponentExtensions::SpawnCopy(*prototype, position, rotation);
    copy.Configure(texture, sound, particle);
    if (hit.transform) copy.GetTransform().SetParent(hit.transform, true);
}

void HitEffect::Disabled() {
    // Stops the routine by the name it was started under, so the wait or fade does not go on for
    // an object about to be destroyed.
    StopRoutine("RemoveDecal");
    GetRuntime().Destroy(GetObject());
}

void HitEffect::Configure(engine::Ref<engine::Texture> texture, engine::Ref<engine::AudioClip> sound,
                          engine::Ref<engine::ParticleSystem> particle) {
    engine::Transform& self = GetTransform();
    // Forward lies along the normal, so this spins the decal within the plane of the surface and
    // repeated hits look different.
    self.Rotate(engine::kForward, GetRuntime().GetRandom().Range(-180.0f, 180.0f), engine::Space::Self);

    // The sound object is made even without a sound; it then goes at the end of the frame.
    engine::Transform& soundObject = Utils::Audio::PlayClipAtPoint(sound, self.Position(), 0);
    soundObject.SetParent(&self, true);

    float particleLifetime = 0;
    if (const engine::ParticleSystem* p = particle.Get()) particleLifetime = PlayParticle(*p);

    if (texture) {
        ChooseAtlasCell();
    } else {
        // Nothing to look at: stay only as long as what is heard or seen.
        const engine::AudioClip* clip = sound.Get();
        // The longer of the two decides: a 1.2 s clip with 0.5 s particles gives 1.2 s. With
        // neither, the lifetime copied from the template stands.
        if (clip && particle)
            lifetime = std::max(clip->length, particleLifetime);
        else if (particle)
            lifetime = particleLifetime;
        else if (clip)
            lifetime = clip->length;
    }
    // Started last because the routine's wait depends on the lifetime settled above. The texture
    // travels in std::any and must keep the type RemoveDecal takes.
    StartRoutine("RemoveDecal", std::any(texture));
}

float HitEffect::PlayParticle(const engine::ParticleSystem& particle) {
    engine::Transform& self = GetTransform();
    engine::ParticleSystem& burst =
        ComponentExtensions::SpawnCopy(particle, self.Position(), self.Rotation());
    // The looping flag is cleared on the copy before it plays, so the burst ends even when its
    // template loops.
    burst.looping = false;
    burst.playOnCreation = false;
    const float startLifetime = burst.startLifetime;
    burst.Play();
    burst.GetTransform().SetParent(&self, true);
    // The burst gets its own timer, so under a longer-lived decal it is gone before the decal is.
    GetRuntime().Destroy(burst.GetObject(), startLifetime);
    return startLifetime;
}

void HitEffect::ChooseAtlasCell() {
    auto* holder = GetComponent<engine::MeshHolder>();
    engine::Mesh* mesh = holder ? holder->GetMesh() : nullptr;
    // A mesh that is not the decal quad keeps its coordinates: it shows the whole atlas.
    if (!mesh || mesh->vertices.size() != kDecalQuadUv.size()) return;
    const int frame = GetRuntime().GetRandom().Range(0, framesX * framesY);
    const AtlasCell cell = AtlasCellOf(frame, framesX);
    // Makes room for four coordinates even when the mesh came without any; the loop below writes
    // by index.
    mesh->uv.resize(kDecalQuadUv.size());
    for (size_t i = 0; i < kDecalQuadUv.size(); ++i)
        mesh->uv[i] = AtlasCoordinate(kDecalQuadUv[i], cell, framesX, framesY);
}

engine::Routine HitEffect::RemoveDecal(engine::Ref<engine::Texture> texture) {
    auto* renderer = GetComponent<engine::Renderer>();
    // Held as a reference, not a plain pointer, because the material is looked at again after the
    // routine has been suspended.
    const engine::Ref<engine::Material> material = renderer ? &renderer->GetMaterial() : nullptr;
    if (engine::Material* m = material.Get()) {
        if (texture) {
            m->mainTexture = texture;
            m->mainTextureName = texture->Name();
        } else {
            m->color = engine::Color::Clear();  // only the sound and particles are seen
        }
    }

    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    // The frame's time is added before the wait, so the starting frame counts too: at 0.25 s a
    // frame, 3.75 s takes 15 passes. A lifetime of 0 skips the wait.
    while (elapsed < lifetime) {
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }

    // Untextured copies were already made clear above and go straight to removal.
    if (texture && material) {
        engine::Color colour = material->color;
        // An alpha of 1 fades out in about a second.
        while (colour.a > 0) {
            // Fetched anew on each pass, since the material may have gone while the routine was
            // waiting for the next frame.
            engine::Material* m = material.Get();
            if (!m) break;
            colour.a -= time.smoothDelta;
            m->color = colour;
            co_await engine::NextFrame{};
        }
    }
    GetRuntime().Destroy(GetObject());
}

}  // namespace Tarrow
