// AudioDevice: opening SDL's audio, the callback, closing (see audio_device.h).
#include "app/window/audio_device.h"

#include <cstdint>

#include "engine/storage/log.h"

namespace window {

std::shared_ptr<AudioDevice> AudioDevice::Open() {
    auto silent = [](const std::string& why) {
        engine::Debug::LogWarning("Audio: no sound device (" + why + "); the game plays without sound");
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    std::shared_ptr<AudioDevice> dev(new AudioDevice());
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &AudioDevice::Fill;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's, so the mixer
    // always writes exactly what it was built for.
    dev->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->device_ == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    dev->name_ = driver ? driver : "SDL audio";
    if (SDL_GetNumAudioDevices(0) > 0)
        if (const char* name = SDL_GetAudioDeviceName(0, 0); name && *name) dev->name_ += std::string(": ") + name;
    SDL_PauseAudioDevice(dev->device_, 0);
    engine::Debug::Log("Audio: playing through " + dev->name_);
    return dev;
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a callback that is running, then no more come
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch) {
    mixer_.Start(std::move(clip), volume, pitch);
}

void AudioDevice::StopAll() { mixer_.StopAll(); }

void AudioDevice::SetPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SDLCALL AudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioDevice*>(self)->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
                                                bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace window
