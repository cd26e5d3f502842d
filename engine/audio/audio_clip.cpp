#include "engine/audio/audio_clip.h"

#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void AudioClip::Describe(RecordBuilder<AudioClip>& r) {
    r.Name("AudioClip");
    r.Field("length", &AudioClip::length);
}
ENGINE_REGISTER_ASSET(AudioClip);

}  // namespace engine
