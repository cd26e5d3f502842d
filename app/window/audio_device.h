// AudioDevice: plays the runtime's AudioOutput through SDL's audio device.
// The sound is pulled on the main thread: after each frame Feed() renders
// what keeps the device's queue about kQueueSeconds ahead and queues it, so
// that the mixer and the sources are touched by the main thread only.
// Where no device opens (none here, or SDL_AUDIODRIVER names one that
// fails) the game runs silent after one warning in the log.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/runtime.h"

namespace app {

class AudioDevice {
public:
    static constexpr double kQueueSeconds = 0.08;

    explicit AudioDevice(engine::Runtime& runtime);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return m_device != 0; }
    // Tops the device's queue up with freshly rendered frames.
    void Feed();

private:
    engine::Log& m_log;
    engine::AudioOutput* m_output = nullptr;
    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
    bool m_queueFailed = false;
    std::vector<float> m_block;  // one feed's frames, sized once
};

}  // namespace app
