#include "engine/audio/mixer_group.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void MixerGroup::Describe(RecordBuilder<MixerGroup>& r) {
    r.Name("MixerGroup");
    r.Field("mixer", &MixerGroup::mixer);
}
ENGINE_REGISTER_ASSET(MixerGroup);

std::string MixerGroup::Loaded() {
    if (AudioMixer* m = mixer.Get()) m->AdoptGroup(*this);
    return {};
}

}  // namespace engine
