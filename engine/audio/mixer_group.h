// MixerGroup: a named output of an AudioMixer that sources route to.
#pragma once

#include "engine/core/asset.h"

namespace engine {

class AudioMixer;

class MixerGroup : public Asset {
public:
    Ref<AudioMixer> mixer;  // the mixer this group belongs to (may be empty)
};

}  // namespace engine
