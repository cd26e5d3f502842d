/*
 * Prepares audio sources for sound effects, either on a temporary object that plays one clip or on
 * a component's own object. Both routes pass through SetupForSFX, which reads the output group and
 * time scale once, so a later change to either does not reach a source already set up.
 */
#include "kit/utils/audio.h"

#include "engine/core/runtime.h"
#include "kit/settings/game_settings.h"
#include "kit/utils/level_cache.h"

namespace Tarrow::Utils {

engine::Transform& Audio::PlayClipAtPoint(engine::Ref<engine::AudioClip> clip, engine::Vec3 position,
                                          float lifetime) {
    engine::Runtime* runtime = engine::Runtime::Current();
    ENGINE_ASSERT(runtime, "Audio::PlayClipAtPoint needs a runtime");
    engine::SceneObject& object = runtime->CreateObject("Tarrow_OneShotSound");
    LevelCache::MoveToCache(object);
    // Without a clip the object is still made, so there is a transform to return, and it is
    // destroyed after the lifetime as given.
    if (const engine::AudioClip* c = clip.Get()) {
        object.GetTransform().SetPosition(position);
        auto& source = object.AddComponent<engine::AudioSource>();
        SetupForSFX(source);
        source.clip = clip;
        source.Play();
        // A lifetime of 0 with a clip of length 2.5 becomes 2.5.
        if (lifetime <= 0) lifetime = c->length;
    }
    runtime->Destroy(object, lifetime);
    return object.GetTransform();
}

void Audio::SetupForSFX(engine::AudioSource& source) {
    source.output = GameSettings::SFXOutput();
    source.playOnCreation = false;
    source.loop = false;
    source.spatialBlend = 1;
    // At a time scale of 0.5 the clip plays at half speed.
    source.pitch = source.GetRuntime().GetTime().timeScale;
}

engine::AudioSource& Audio::SFXSourceFor(engine::Component& user) {
    engine::AudioSource* source = user.GetComponent<engine::AudioSource>();
    if (!source) {
        user.GetRuntime().GetLog().Warning("AudioSource is not found! Warning in " + user.GetObject().Name());
        source = &user.GetObject().AddComponent<engine::AudioSource>();
    }
    SetupForSFX(*source);
    return *source;
}

engine::Ref<engine::AudioClip> Audio::GetRandomClip(std::span<const engine::Ref<engine::AudioClip>> clips) {
    if (clips.empty()) return nullptr;
    engine::Runtime* runtime = engine::Runtime::Current();
    ENGINE_ASSERT(runtime, "Audio::GetRandomClip needs a runtime");
    return clips[static_cast<size_t>(runtime->GetRandom().Range(0, static_cast<int>(clips.size())))];
}

}  // namespace Tarrow::Utils
