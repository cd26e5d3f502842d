/*
 * Ties a group to its mixer and works out its level. Loaded hands the group to the mixer and then
 * checks the parameter name against it. Gain looks the level up on each call and stores nothing.
 */
#include "engine/audio/mixer_group.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/decibels.h"
#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void MixerGroup::Describe(RecordBuilder<MixerGroup>& r) {
    r.Name("MixerGroup");
    r.Field("mixer", &MixerGroup::mixer);
    r.Field("volume", &MixerGroup::volume);
    r.Field("volumeParameter", &MixerGroup::volumeParameter);
}
ENGINE_REGISTER_ASSET(MixerGroup);

std::string MixerGroup::Loaded() {
    AudioMixer* m = mixer.Get();
    if (m) m->AdoptGroup(*this);
    if (volumeParameter.empty()) return {};
    if (!m) return "field 'volumeParameter': the group belongs to no mixer";
    if (!m->HasParameter(volumeParameter))
        return "field 'volumeParameter': mixer '" + m->Name() + "' exposes no parameter '" + volumeParameter +
               "'";
    return {};
}

float MixerGroup::Gain() const {
    const AudioMixer* m = mixer.Get();
    if (!m) return DecibelsToGain(volume);
    // Gains multiply: a group at -20 dB (0.1) under a mixer gain of 0.5 gives 0.05.
    return DecibelsToGain(m->ValueOr(volumeParameter, volume)) * m->Gain();
}

}  // namespace engine
