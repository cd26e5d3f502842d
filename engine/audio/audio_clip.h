// AudioClip: a sound's data as far as the game needs it: its length. Nothing
// here plays sound for real; sources keep playback clocks against lengths.
#pragma once

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"

namespace engine {

class AudioClip : public Asset {
public:
    float length = 0;  // seconds at pitch 1

    static void Describe(RecordBuilder<AudioClip>& r);
};

}  // namespace engine
