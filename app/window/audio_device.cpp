// AudioDevice: opening SDL's audio, the callback, closing (see audio_device.h).
#include "app/window/audio_device.h"

#include <cstdint>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/core/threads.h"
#include "engine/storage/log.h"

namespace window {

namespace {
// libasound prints its own error lines on stderr ("ALSA lib confmisc.c:… cannot
// find card '0'", eight of them on a machine without a sound card) before SDL
// reports the failure, which the game turns into one warning. While SDL opens
// the device, ALSA's error handler is one that prints nothing. SDL loads
// libasound with dlopen; loading it here first gives SDL the same library, so
// the handler set here is the one that library calls.
class QuietAlsa {
public:
    QuietAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (lib_) set_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&Silent);
#endif
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);  // ALSA's own default handler again
        // The library stays loaded: SDL holds it while the device is open.
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Silent(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    SetHandler set_ = nullptr;
};
}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::Open(std::string* line, bool* warning) {
    auto silent = [&](const std::string& why) {
        *line = "Audio: no sound device (" + why + "); the game plays without sound";
        *warning = true;
        return nullptr;
    };
    QuietAlsa quiet;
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
    *line = "Audio: playing through " + dev->name_;
    *warning = false;
    return dev;
}

// ============================================================ opening on a worker

void AudioOpening::Begin() {
    if (begun_) return;
    begun_ = true;
    auto open = [this] {
        device_ = AudioDevice::Open(&line_, &warning_);
        done_.store(true, std::memory_order_release);
    };
    if (engine::kHasThreads) {
        try {
            worker_ = std::thread([open] {
                open();
                // SDL keeps per-thread data (its error text) for threads it did
                // not start; this one ends here, so it frees it.
                SDL_TLSCleanup();
            });
            return;
        } catch (const std::system_error&) {
        }
    }
    open();
}

bool AudioOpening::Take(std::shared_ptr<AudioDevice>* out, bool wait) {
    if (!begun_ || taken_ || (!wait && !done_.load(std::memory_order_acquire))) return false;
    if (worker_.joinable()) worker_.join();
    taken_ = true;
    if (warning_) engine::Debug::LogWarning(line_);
    else engine::Debug::Log(line_);
    *out = std::move(device_);
    return true;
}

AudioOpening::~AudioOpening() {
    if (worker_.joinable()) worker_.join();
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
