// MixerVolumeSlider: a volume control. It ties the Slider on its object to
// an exposed parameter of an audio mixer that holds a level in decibels
// ("MasterVolume"): the slider's position along its range is the linear
// gain (0 at the left end, 1 at the right), written to the parameter as
// 20·log10(gain) decibels, floored at `minDecibels` (silence). Each time it
// is enabled it moves the slider, without a change event, to the level the
// mixer holds, so the control shows the volume set earlier in the run.
// A parameter the mixer does not expose is the mixer's warning; a missing
// slider or mixer logs one warning and the control does nothing.
#pragma once

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/listeners.h"
#include "engine/core/ref.h"

namespace engine {

class MixerVolumeSlider : public Component {
public:
    Ref<AudioMixer> mixer;
    std::string parameter = "MasterVolume";
    float minDecibels = -80;

    // The mixer level of a linear gain in [0, 1], and back.
    float DecibelsOf(float gain) const;
    float GainOf(float decibels) const;

    void Enabled() override;
    void Disabled() override { m_connection.Disconnect(); }

    static void Describe(ClassBuilder<MixerVolumeSlider>& c);

private:
    Connection m_connection;
};

}  // namespace engine
