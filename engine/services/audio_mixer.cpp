// AudioMixer: requests, voices, the limiter (see audio_mixer.h).
#include "engine/services/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Seconds the limiter takes to come most of the way back after a peak.
constexpr double kReleaseSeconds = 0.08;
}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      releasePerSample_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate_)))) {
    voices_.reserve(kMaxVoices);
    scratch_.resize(4096);  // a device buffer of up to 4096 samples needs no allocation later
}

// ============================================================ main thread

void AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    if (!clip || clip->samples.empty() || !(volume > 0)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.size() >= kMaxPending) return;
    pending_.push_back({std::move(clip), volume, pitch});
}

void AudioMixer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
    stopAll_ = true;
}

// ============================================================ audio thread

void AudioMixer::TakeRequests() {
    taken_.clear();
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken_.swap(pending_);
        stop = stopAll_;
        stopAll_ = false;
    }
    if (stop) voices_.clear();
    for (Request& r : taken_) StartVoice(std::move(r));
    taken_.clear();  // the clips' references go now, not at the next buffer
}

void AudioMixer::StartVoice(Request r) {
    const AudioClip& clip = *r.clip;
    auto oldest = [this](auto pred) {
        auto best = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (pred(*it) && (best == voices_.end() || it->order < best->order)) best = it;
        return best;
    };
    int same = 0;
    for (const Voice& v : voices_) same += (v.clip == r.clip);
    if (same >= std::max(1, clip.maxVoices))
        voices_.erase(oldest([&r](const Voice& v) { return v.clip == r.clip; }));
    else if (static_cast<int>(voices_.size()) >= kMaxVoices)
        voices_.erase(oldest([](const Voice&) { return true; }));
    Voice v;
    v.step = static_cast<double>(r.pitch) * clip.sampleRate / sampleRate_;
    v.gain = r.volume;
    v.order = started_++;
    v.clip = std::move(r.clip);
    voices_.push_back(std::move(v));
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    TakeRequests();
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const double last = static_cast<double>(s.size() - 1);
        for (int i = 0; i < frames && v.pos <= last; ++i) {
            const size_t k = static_cast<size_t>(v.pos);
            const float frac = static_cast<float>(v.pos - static_cast<double>(k));
            const float a = s[k];
            const float b = k + 1 < s.size() ? s[k + 1] : 0.0f;
            out[i] += (a + (b - a) * frac) * v.gain;
            v.pos += v.step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.pos > static_cast<double>(v.clip->samples.size() - 1); }),
                  voices_.end());
    // The limiter: the gain drops at once to whatever keeps this sample under the
    // ceiling and recovers smoothly, so peaks are held down without a hard clip.
    for (int i = 0; i < frames; ++i) {
        const float x = out[i] * kMasterGain;
        const float a = std::fabs(x);
        const float needed = a > kCeiling ? kCeiling / a : 1.0f;
        limiterGain_ += (1.0f - limiterGain_) * releasePerSample_;
        limiterGain_ = std::min(limiterGain_, needed);
        out[i] = std::clamp(x * limiterGain_, -kCeiling, kCeiling);
    }
}

void AudioMixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    if (scratch_.size() < static_cast<size_t>(frames)) scratch_.resize(static_cast<size_t>(frames));
    Mix(scratch_.data(), frames);
    for (int i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(std::lround(scratch_[static_cast<size_t>(i)] * 32767.0f));
}

}  // namespace engine
