// AudioMixer: a mixer with exposed float parameters (volumes in decibels and
// the like) addressed by name, and named output groups. Setting or reading a
// parameter it does not expose answers false and logs one warning to the
// current runtime's log. In scene data a mixer lists its exposed
// parameters ({"name": ..., "value": ...}); its groups name the mixer.
// Volumes are in decibels: the mixer's own level (`volume`, or the exposed
// parameter `volumeParameter` names) scales every group of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer_group.h"
#include "engine/core/asset.h"
#include "engine/core/data_codec.h"

namespace engine {

class AssetStore;

class AudioMixer : public Asset {
public:
    struct Parameter {
        std::string name;
        float value = 0;
        static void Describe(RecordBuilder<Parameter>& r);
    };

    float volume = 0;             // decibels
    std::string volumeParameter;  // an exposed parameter that sets the level instead

    // The factor the mixer's level scales each of its groups by.
    float Gain() const;
    // An exposed parameter's value, or `fallback` (no warning) when none has that name.
    float ValueOr(std::string_view name, float fallback) const;

    // Adds (or resets) an exposed parameter.
    void Expose(std::string name, float value = 0);
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool HasParameter(std::string_view name) const;
    const std::vector<Parameter>& Parameters() const { return m_parameters; }

    // Adds a group asset to the store, belonging to this mixer.
    MixerGroup& AddGroup(AssetStore& store, std::string name);
    // Makes an existing group one of this mixer's (no-op when it is already).
    void AdoptGroup(MixerGroup& group);
    // The group of this mixer with that name, or null.
    MixerGroup* FindGroup(std::string_view name) const;
    const std::vector<Ref<MixerGroup>>& Groups() const { return m_groups; }

    std::string Loaded() override;
    static void Describe(RecordBuilder<AudioMixer>& r);

private:
    const Parameter* Find(std::string_view name) const;
    std::vector<Parameter> m_parameters;
    std::vector<Ref<MixerGroup>> m_groups;
};

}  // namespace engine
