// Audio: the service that records and hands out plays (see audio.h).
#include "engine/services/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/storage/log.h"

namespace engine {

namespace {
// Non-finite values must be caught before std::clamp: NaN compares false with both bounds and
// would come back unchanged. Infinities take the fallback too, so a pitch of +inf plays at 1, not
// at 4.
float Clamped(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}
}  // namespace

void AudioService::Register(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->name.empty()) return;
    clips_[clip->name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioService::Clip(const std::string& effect) const {
    auto it = clips_.find(effect);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioService::Play(const std::string& effect, float volume, float pitch) {
    if (!enabled_) return;
    auto it = clips_.find(effect);
    if (it == clips_.end()) {
        // insert() reports true only for a name not yet in the set, which limits the warning to
        // one per name.
        if (unknownLogged_.insert(effect).second)
            Debug::LogWarning("Audio: no effect named \"" + effect + "\"; it is not played");
        return;
    }
    volume = Clamped(volume, 0.0f, 1.0f, 1.0f);
    pitch = Clamped(pitch, 0.25f, 4.0f, 1.0f);
    played_.push_back({effect, Time::frameCount(), volume, pitch});
    ++total_;
    // total_ keeps counting when the oldest play goes; Unshown() relies on that to number what is
    // left.
    if (played_.size() > kMaxRecorded) played_.pop_front();
    if (output_) output_->Start(it->second, volume, pitch);
}

void AudioService::SetEnabled(bool on) {
    // Without a change nothing happens, so StopAll() is sent only on the step from on to off.
    if (on == enabled_) return;
    enabled_ = on;
    if (!on && output_) output_->StopAll();
}

std::optional<std::string> AudioService::DeviceName() const {
    if (!output_) return std::nullopt;
    return output_->Name();
}

std::vector<AudioPlay> AudioService::Unshown() const {
    const std::uint64_t first = total_ - played_.size();  // number of played_.front()
    // With total_ 1005 and 1000 plays kept, the front is number 5; shownUpTo_ 1003 then skips 998
    // and leaves two. If shownUpTo_ is below the front, the comparison keeps the unsigned
    // subtraction from wrapping.
    const size_t skip = shownUpTo_ > first ? static_cast<size_t>(shownUpTo_ - first) : 0;
    if (skip >= played_.size()) return {};
    return {played_.begin() + static_cast<std::ptrdiff_t>(skip), played_.end()};
}

void AudioService::ClearPlayed() {
    played_.clear();
    // total_ is not reset, so numbering carries on and the next play counts as unshown.
    shownUpTo_ = total_;
}

AudioService& Audio::Service() { return Runtime::Current().Get<AudioService>(); }

int Audio::Count(const std::string& effect) {
    int n = 0;
    for (const AudioPlay& p : Service().Played()) n += (p.effect == effect);
    return n;
}

}  // namespace engine
