// MixerGroup: a named output of an AudioMixer that sources route to. In
// scene data a group names its mixer and joins that mixer's groups. Its
// level is in decibels: `volume`, or, when `volumeParameter` names one of
// its mixer's exposed parameters, that parameter's value, so that setting
// the parameter turns the group up or down. The mixer's own gain applies on
// top.
#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"

namespace engine {

class AudioMixer;

class MixerGroup : public Asset {
public:
    Ref<AudioMixer> mixer;        // the mixer this group belongs to (may be empty)
    float volume = 0;             // decibels
    std::string volumeParameter;  // an exposed parameter of `mixer` that sets the level instead

    // The factor the group scales its sources' samples by, the mixer's included.
    float Gain() const;

    std::string Loaded() override;
    static void Describe(RecordBuilder<MixerGroup>& r);
};

}  // namespace engine
