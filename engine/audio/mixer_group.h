// MixerGroup: a named output of an AudioMixer that sources route to. In
// scene data a group names its mixer and joins that mixer's groups.
#pragma once

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"

namespace engine {

class AudioMixer;

class MixerGroup : public Asset {
public:
    Ref<AudioMixer> mixer;  // the mixer this group belongs to (may be empty)

    std::string Loaded() override;
    static void Describe(RecordBuilder<MixerGroup>& r);
};

}  // namespace engine
