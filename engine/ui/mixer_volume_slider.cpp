/*
 * Converts between a slider position and a mixer level in decibels. Enabling reads the mixer into
 * the slider first and connects the listener afterwards; from then on slider changes are written
 * to the mixer.
 */
#include "engine/ui/mixer_volume_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/slider.h"

namespace engine {

float MixerVolumeSlider::DecibelsOf(float gain) const {
    if (!(gain > 0)) return minDecibels;
    // A gain of 0.5 gives about -6 dB; gains above 1 count as 1, so the level does not exceed 0
    // dB.
    return std::max(20 * std::log10(std::min(gain, 1.0f)), minDecibels);
}

float MixerVolumeSlider::GainOf(float decibels) const {
    // The floor maps back to exactly 0, so silence returns the slider to its left end.
    if (!(decibels > minDecibels)) return 0;
    return std::clamp(std::pow(10.0f, decibels / 20), 0.0f, 1.0f);
}

void MixerVolumeSlider::Enabled() {
    Slider* slider = GetComponent<Slider>();
    AudioMixer* target = mixer.Get();
    if (!slider || !target) {
        GetRuntime().GetLog().Warning("MixerVolumeSlider on '" + GetObject().Name() + "': no " +
                                      (slider ? "mixer" : "Slider on the object") +
                                      "; the control does nothing");
        return;
    }
    // Show the level the mixer holds now, then follow the slider.
    float decibels = 0;
    // When the parameter cannot be read the slider keeps its position.
    if (target->GetFloat(parameter, decibels))
        slider->SetValueQuietly(slider->minValue + GainOf(decibels) * (slider->maxValue - slider->minValue));
    m_connection.Disconnect();
    // Both references are resolved again on each change, so a slider or mixer that has gone makes
    // this do nothing. The listener's argument is in the slider's own units, hence
    // NormalizedValue().
    m_connection = slider->AddListener(*this, [this, source = Ref<Slider>(slider)](float) {
        AudioMixer* m = mixer.Get();
        if (Slider* s = source.Get(); s && m) m->SetFloat(parameter, DecibelsOf(s->NormalizedValue()));
    });
}

void MixerVolumeSlider::Describe(ClassBuilder<MixerVolumeSlider>& c) {
    c.Name("MixerVolumeSlider");
    c.Field("mixer", &MixerVolumeSlider::mixer)
        .Field("parameter", &MixerVolumeSlider::parameter)
        .Field("minDecibels", &MixerVolumeSlider::minDecibels);
}

ENGINE_REGISTER_CLASS(MixerVolumeSlider);

}  // namespace engine
