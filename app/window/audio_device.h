// AudioDevice: SDL's audio device as the output of the game's audio service.
//
// Opened once the game's runtime exists (its log line goes to the game's log),
// closed before SDL quits. SDL pulls samples on its own audio thread through a
// callback that mixes the voices (engine::AudioMixer); the window's frame only
// hands over requests and never waits for the device. SDL_AUDIODRIVER picks
// the driver as usual ("disk" with SDL_DISKAUDIOFILE writes the stream to a
// file, which is how the window test listens). Without a usable device the
// game logs one line and plays silently: the audio service still records.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/services/audio.h"
#include "engine/services/audio_mixer.h"

namespace window {

class AudioDevice : public engine::IAudioOutput {
public:
    /// The device format: mono 16-bit at this rate (SDL converts for the hardware).
    static constexpr int kSampleRate = 48000;
    /// Samples per callback: about 11 ms at 48 kHz.
    static constexpr int kBufferSamples = 512;

    /// Opens and starts the default device; null after one log line when there is none.
    static std::shared_ptr<AudioDevice> Open();
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void Start(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch) override;
    void StopAll() override;
    /// The driver, and the device's name when SDL gives one ("pulseaudio: Built-in Audio").
    std::string Name() const override { return name_; }
    /// Paused, the device plays silence (the window is minimised or out of focus).
    void SetPaused(bool paused);

private:
    AudioDevice() = default;
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::string name_;
    engine::AudioMixer mixer_{kSampleRate};
};

}  // namespace window
