/*
 * Keeps named float values and a list of output groups, both searched in order by name. Find is
 * the one lookup behind exposing, setting and reading parameters, and Gain uses it to choose the
 * level it converts to a factor. Of the lookups, SetFloat and GetFloat warn about an unknown name,
 * while ValueOr, HasParameter and FindGroup stay silent.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/decibels.h"
#include "engine/core/asset_class.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void AudioMixer::Parameter::Describe(RecordBuilder<Parameter>& r) {
    r.Field("name", &Parameter::name);
    r.Field("value", &Parameter::value);
}

void AudioMixer::Describe(RecordBuilder<AudioMixer>& r) {
    r.Name("AudioMixer");
    r.Field("parameters", &AudioMixer::m_parameters);
    r.Field("volume", &AudioMixer::volume);
    r.Field("volumeParameter", &AudioMixer::volumeParameter);
}
ENGINE_REGISTER_ASSET(AudioMixer);

std::string AudioMixer::Loaded() {
    // Lookups take the first match, so a second entry would be silently unreachable.
    for (size_t i = 0; i < m_parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (m_parameters[i].name == m_parameters[j].name)
                return "field 'parameters[" + std::to_string(i) + "]': parameter '" + m_parameters[i].name +
                       "' is exposed twice";
    // Gain would otherwise fall back to volume without a word when the name is misspelled.
    if (!volumeParameter.empty() && !Find(volumeParameter))
        return "field 'volumeParameter': no exposed parameter is named '" + volumeParameter + "'";
    return {};
}

// An empty name means no parameter was chosen, so it goes straight to the fallback.
float AudioMixer::ValueOr(std::string_view name, float fallback) const {
    const Parameter* p = name.empty() ? nullptr : Find(name);
    return p ? p->value : fallback;
}

float AudioMixer::Gain() const {
    return DecibelsToGain(ValueOr(volumeParameter, volume));
}

namespace {
void WarnUnknown(const AudioMixer& mixer, std::string_view name) {
    // With no current runtime there is no log to write to, and the caller has just the false
    // result to go by.
    if (Runtime* rt = Runtime::Current())
        rt->GetLog().Warning("AudioMixer '" + mixer.Name() + "' has no exposed parameter named '" +
                             std::string(name) + "'");
}
}  // namespace

// The pointer leads into m_parameters, so it holds only until Expose adds an entry and the vector
// may move.
const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const auto& p : m_parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void AudioMixer::Expose(std::string name, float value) {
    // Casting away const is allowed here: Find is const, but this method is not, and the entry
    // belongs to this mixer.
    if (auto* p = const_cast<Parameter*>(Find(name))) {
        p->value = value;
        return;
    }
    m_parameters.push_back({std::move(name), value});
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto* p = const_cast<Parameter*>(Find(name));
    if (!p) {
        WarnUnknown(*this, name);
        return false;
    }
    p->value = value;
    return true;
}

// On an unknown name the caller's variable keeps what it held.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = Find(name);
    if (!p) {
        WarnUnknown(*this, name);
        return false;
    }
    value = p->value;
    return true;
}

bool AudioMixer::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

MixerGroup& AudioMixer::AddGroup(AssetStore& store, std::string name) {
    MixerGroup& g = store.Add<MixerGroup>(std::move(name));
    AdoptGroup(g);
    return g;
}

void AudioMixer::AdoptGroup(MixerGroup& group) {
    // The link back to the mixer is written even for a group already listed. The search compares
    // addresses, not names, so two groups may share a name, and FindGroup then returns the earlier
    // one.
    group.mixer = this;
    for (const auto& g : m_groups)
        if (g.Get() == &group) return;
    m_groups.push_back(&group);
}

MixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : m_groups)
        if (MixerGroup* group = g.Get(); group && group->Name() == name) return group;
    return nullptr;
}

}  // namespace engine
