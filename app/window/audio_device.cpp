/*
 * Passes the runtime's rendered sound to SDL by queueing it rather than from a callback. The
 * constructor gives up at the first failure and leaves m_device at 0, which turns Feed into a
 * no-op. Once a device is open, Feed has to be called regularly, or the queue runs dry and the
 * sound breaks off.
 */
#include "app/window/audio_device.h"

#include <algorithm>
#include <span>
#include <string>

namespace app {
namespace {

constexpr int kFrameBytes = engine::AudioOutput::kChannels * static_cast<int>(sizeof(float));
// The most one feed renders: after a long frame the queue has run dry, and
// refilling it further would only delay what is heard.
constexpr double kLongestFeedSeconds = 0.25;

}  // namespace

AudioDevice::AudioDevice(engine::Runtime& runtime) : m_log(runtime.GetLog()) {
    m_output = runtime.FindService<engine::AudioOutput>();
    if (!m_output) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_log.Warning(std::string("audio: no sound: ") + SDL_GetError());
        return;
    }
    // Kept apart from m_device because the subsystem can be up with no device open, and the
    // destructor must still shut it down.
    m_subsystem = true;
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = m_output->SampleRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = engine::AudioOutput::kChannels;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // queued from the main thread instead
    SDL_AudioSpec obtained;
    // Whatever the hardware takes, SDL converts our format to it.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!m_device) {
        m_log.Warning(std::string("audio: no sound: cannot open an audio device: ") + SDL_GetError());
        return;
    }
    m_block.resize(static_cast<size_t>(m_output->SampleRate() * kLongestFeedSeconds) *
                   engine::AudioOutput::kChannels);
    m_log.Info(std::string("audio: playing through '") + SDL_GetCurrentAudioDriver() + "' at " +
               std::to_string(m_output->SampleRate()) + " Hz");
    // SDL opens a device paused; this starts playback.
    SDL_PauseAudioDevice(m_device, 0);
}

AudioDevice::~AudioDevice() {
    if (m_device) SDL_CloseAudioDevice(m_device);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Feed() {
    if (!m_device) return;
    // SDL counts the queue in bytes, while the rest of this method counts in frames.
    const auto queued = static_cast<size_t>(SDL_GetQueuedAudioSize(m_device) / kFrameBytes);
    const auto wanted = static_cast<size_t>(m_output->SampleRate() * kQueueSeconds);
    if (queued >= wanted) return;
    // At 48000 Hz the target is 3840 frames, so with 1000 queued this renders 2840. The block's
    // size caps the amount.
    const size_t frames = std::min(wanted - queued, m_block.size() / engine::AudioOutput::kChannels);
    const std::span<float> block(m_block.data(), frames * engine::AudioOutput::kChannels);
    m_output->Render(block);
    if (SDL_QueueAudio(m_device, block.data(), static_cast<Uint32>(block.size_bytes())) != 0 &&
        !m_queueFailed) {
        // Only the first failure is logged; later feeds still try to queue.
        m_queueFailed = true;
        m_log.Warning(std::string("audio: cannot queue sound: ") + SDL_GetError());
    }
}

}  // namespace app
