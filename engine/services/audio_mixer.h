// AudioMixer: the voices of a sound device, mixed into one mono stream.
//
// Two threads meet here. The main thread calls Start() and StopAll(): they
// only put a request into a short list under a mutex and return. The device's
// audio thread calls Mix() for every buffer: it takes the requests, advances
// every voice (resampled by its pitch), and passes the sum through a limiter,
// so that no number of voices at once can reach full scale. Neither side ever
// waits on the other for longer than it takes to swap that list.
//
// Voices: a clip sounds at most AudioClip::maxVoices times at once (a further
// start replaces its oldest voice), and at most kMaxVoices voices in all (the
// oldest voice gives way).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/services/audio.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kMaxVoices = 24;
    /// The limiter keeps every output sample within this (about -1 dB of full scale).
    static constexpr float kCeiling = 0.89f;
    /// Gain of the sum before the limiter: one effect at full volume stays well clear of it.
    static constexpr float kMasterGain = 0.7f;
    /// Requests waiting for the audio thread beyond this are dropped (a stalled device).
    static constexpr size_t kMaxPending = 64;

    explicit AudioMixer(int sampleRate = 48000);

    // ---- main thread
    /// Asks for one voice; it starts at the next Mix().
    void Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch);
    /// Every voice stops at the next Mix(); requests not yet taken are dropped.
    void StopAll();

    // ---- audio thread
    /// Fills `out` with `frames` mono samples in -kCeiling..kCeiling.
    void Mix(float* out, int frames);
    /// The same as 16-bit samples (the device format).
    void Mix(std::int16_t* out, int frames);

    int sampleRate() const { return sampleRate_; }
    /// Voices sounding after the last Mix() (audio thread, or tests).
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Request {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double pos = 0;   // in the clip's samples
        double step = 1;  // clip samples per output sample
        float gain = 1;
        std::uint64_t order = 0;  // start order: lower is older
    };
    void TakeRequests();
    void StartVoice(Request r);

    const int sampleRate_;
    std::mutex mutex_;               // guards pending_ and stopAll_
    std::vector<Request> pending_;
    bool stopAll_ = false;
    // audio thread only
    std::vector<Request> taken_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    std::uint64_t started_ = 0;
    float limiterGain_ = 1;
    float releasePerSample_;
};

}  // namespace engine
