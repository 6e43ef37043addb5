// AudioDevice: SDL's audio device as the output of the game's audio service.
//
// Opened once the game's runtime exists (its log line goes to the game's log),
// closed before SDL quits. SDL pulls samples on its own audio thread through a
// callback that mixes the voices (engine::AudioMixer); the window's frame only
// hands over requests and never waits for the device. SDL_AUDIODRIVER picks
// the driver as usual ("disk" with SDL_DISKAUDIOFILE writes the stream to a
// file, which is how the window test listens). Without a usable device the
// game logs one line and plays silently: the audio service still records.
//
// AudioOpening opens it on a worker thread: finding the device (or finding
// that there is none, ~110 ms with the default drivers on a machine without
// sound) no longer holds up the first frame. The frame thread takes the device
// once the worker is done; sounds asked for until then are not heard.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/services/audio.h"
#include "engine/services/audio_mixer.h"

namespace window {

class AudioDevice : public engine::IAudioOutput {
public:
    /// The device format: mono 16-bit at this rate (SDL converts for the hardware).
    static constexpr int kSampleRate = 48000;
    /// Samples per callback: about 11 ms at 48 kHz.
    static constexpr int kBufferSamples = 512;

    /// Opens and starts the default device; null when there is none. The line
    /// to log in `line` (`warning` when there is no device): this may run on
    /// another thread than the frame's, which logs it.
    static std::shared_ptr<AudioDevice> Open(std::string* line, bool* warning);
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

/// The default device opened on a worker thread (in the caller where the
/// build has no threads).
class AudioOpening {
public:
    AudioOpening() = default;
    ~AudioOpening();  // waits for the worker
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;

    /// Starts opening the device (once).
    void Begin();
    /// On the frame thread: true once, when the worker is done (with `wait`,
    /// once it is); the device (null without one) in `out`, its line logged.
    bool Take(std::shared_ptr<AudioDevice>* out, bool wait = false);
    bool pending() const { return begun_ && !taken_; }

private:
    std::thread worker_;
    std::atomic<bool> done_{false};
    bool begun_ = false, taken_ = false;
    std::shared_ptr<AudioDevice> device_;
    std::string line_;
    bool warning_ = false;
};

}  // namespace window
