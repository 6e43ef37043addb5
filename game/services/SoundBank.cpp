// SoundBank: how each effect is made (see SoundBank.h for the table).
//
// Sections: building blocks · the effects · the bank.
#include "services/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace sound_bank {

namespace {

using Samples = std::vector<float>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// ============================================================ building blocks

/// One partial of a tone: frequency ratio to the fundamental and amplitude.
struct Partial {
    double ratio;
    double amp;
};

/// A tone added into `out` from `start` s for `length` s: the frequency at time t
/// (seconds into the tone) is `freq(t)`; the envelope rises over `attack` s, then
/// decays with time constant `decay` s, and fades to zero over the tone's last 8 ms.
void AddTone(Samples& out, double start, double length, const std::function<double(double)>& freq, double amp,
             double attack, double decay, std::initializer_list<Partial> partials = {{1, 1}}) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    if (out.size() < first + n) out.resize(first + n, 0.0f);
    double phase = 0;  // of the fundamental, in cycles
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        const double fall = t > attack ? std::exp(-(t - attack) / decay) : 1.0;
        const double tail = std::min(1.0, (length - t) / 0.008);
        double s = 0;
        for (const Partial& p : partials) s += p.amp * std::sin(2 * kPi * phase * p.ratio);
        out[first + i] += static_cast<float>(s * amp * rise * fall * tail);
        phase += freq(t) / kRate;
    }
}

std::function<double(double)> Steady(double f) {
    return [f](double) { return f; };
}
/// From `from` Hz toward `to` Hz with time constant `tau` s.
std::function<double(double)> Glide(double from, double to, double tau) {
    return [=](double t) { return to + (from - to) * std::exp(-t / tau); };
}

/// Repeatable white noise (the game's random generator is left alone).
struct Noise {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

/// Noise from `start` s for `length` s, band-limited by a one-pole low-pass at `low`
/// Hz and high-pass at `high` Hz, with an attack and an exponential decay.
void AddNoise(Samples& out, double start, double length, double high, double low, double amp, double attack,
              double decay, std::uint32_t seed) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    if (out.size() < first + n) out.resize(first + n, 0.0f);
    Noise noise{seed};
    const double aLow = 1 - std::exp(-2 * kPi * low / kRate);
    const double aHigh = 1 - std::exp(-2 * kPi * high / kRate);
    double lp = 0, hpBase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        lp += aLow * (noise.Next() - lp);
        hpBase += aHigh * (lp - hpBase);
        const double band = lp - hpBase;
        const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        const double fall = t > attack ? std::exp(-(t - attack) / decay) : 1.0;
        const double tail = std::min(1.0, (length - t) / 0.005);
        out[first + i] += static_cast<float>(band * amp * rise * fall * tail);
    }
}

/// A gentle one-pole low-pass over the whole clip (takes the edge off bright tones).
void Soften(Samples& s, double cutoff) {
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    double y = 0;
    for (float& x : s) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

/// Edges faded (2 ms in, 6 ms out), peak scaled to kPeak, made into a clip.
std::shared_ptr<const engine::AudioClip> Finish(const char* name, Samples s, int maxVoices) {
    const size_t in = static_cast<size_t>(0.002 * kRate), outLen = static_cast<size_t>(0.006 * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < outLen && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(outLen);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    if (peak > 0)
        for (float& x : s) x *= kPeak / peak;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    clip->samples = std::move(s);
    clip->maxVoices = maxVoices;
    return clip;
}

/// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ============================================================ the effects

Samples MakePick() {
    Samples s;
    AddTone(s, 0, 0.14, Steady(Note(72)), 1, 0.003, 0.045, {{1, 1}, {2, 0.25}, {3, 0.06}});
    return s;
}

Samples MakeLand() {
    Samples s;
    AddTone(s, 0, 0.06, Steady(1900), 1, 0.001, 0.018, {{1, 1}, {1.51, 0.35}});
    AddNoise(s, 0, 0.02, 1500, 5000, 0.25, 0.0005, 0.004, 7);
    return s;
}

Samples MakePop() {
    Samples s;
    AddTone(s, 0, 0.12, Glide(900, 320, 0.025), 1, 0.002, 0.04, {{1, 1}, {2, 0.15}});
    AddTone(s, 0.03, 0.26, Steady(Note(81)), 0.45, 0.004, 0.07, {{1, 1}, {2.76, 0.12}});
    return s;
}

Samples MakeCash() {
    Samples s;
    AddTone(s, 0, 0.3, Steady(Note(96)), 0.8, 0.002, 0.08, {{1, 1}, {2.4, 0.2}});
    AddTone(s, 0.06, 0.4, Steady(Note(100)), 1, 0.002, 0.11, {{1, 1}, {2.4, 0.2}});
    Soften(s, 7000);
    return s;
}

Samples MakeArmed() {
    Samples s;
    AddTone(s, 0, 0.09, Steady(Note(76)), 1, 0.003, 0.05, {{1, 1}, {3, 0.15}});
    AddTone(s, 0.07, 0.14, Steady(Note(83)), 1, 0.003, 0.06, {{1, 1}, {3, 0.15}});
    Soften(s, 6000);
    return s;
}

Samples MakeHammer() {
    Samples s;
    AddTone(s, 0, 0.3, Glide(140, 50, 0.06), 1, 0.002, 0.09, {{1, 1}, {2, 0.3}});
    AddNoise(s, 0, 0.08, 150, 2500, 1.6, 0.001, 0.02, 11);
    return s;
}

Samples MakePlusOne() {
    Samples s;
    const int chord[] = {84, 88, 91};
    for (int k = 0; k < 3; ++k)
        AddTone(s, 0.06 * k, 0.6 - 0.06 * k, Steady(Note(chord[k])), 0.7, 0.003, 0.18, {{1, 1}, {2.0, 0.2}, {3.0, 0.05}});
    Soften(s, 8000);
    return s;
}

Samples MakeNoMoney() {
    Samples s;
    // Odd partials make the buzz; the low-pass keeps it from rasping.
    AddTone(s, 0, 0.3, Steady(110), 1, 0.01, 0.2, {{1, 1}, {3, 0.33}, {5, 0.2}, {7, 0.14}});
    AddTone(s, 0, 0.3, Steady(116.5), 0.8, 0.01, 0.2, {{1, 1}, {3, 0.33}, {5, 0.2}});
    Soften(s, 1800);
    return s;
}

Samples MakeShuffle() {
    Samples s;
    for (int k = 0; k < 8; ++k)
        AddNoise(s, 0.035 * k, 0.03, 1800, 6000, 1.0 - 0.07 * k, 0.002, 0.008, 101u + static_cast<std::uint32_t>(k));
    return s;
}

Samples MakeFanfare() {
    Samples s;
    const int notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k)
        AddTone(s, 0.12 * k, 0.2, Steady(Note(notes[k])), 0.8, 0.008, 0.12, {{1, 1}, {2, 0.3}, {3, 0.1}});
    AddTone(s, 0.36, 0.8, Steady(Note(84)), 1, 0.01, 0.35, {{1, 1}, {2, 0.3}, {3, 0.1}});
    AddTone(s, 0.36, 0.8, Steady(Note(76)), 0.5, 0.01, 0.35, {{1, 1}, {2, 0.2}});
    Soften(s, 7000);
    return s;
}

Samples MakeFail() {
    Samples s;
    const int notes[] = {67, 63, 60};
    for (int k = 0; k < 3; ++k)
        AddTone(s, 0.18 * k, k == 2 ? 0.6 : 0.22, Steady(Note(notes[k])), 1, 0.01, k == 2 ? 0.25 : 0.12,
                {{1, 1}, {3, 0.11}, {5, 0.04}});
    Soften(s, 3000);
    return s;
}

Samples MakeClick() {
    Samples s;
    AddTone(s, 0, 0.03, Steady(2000), 1, 0.0008, 0.006, {{1, 1}});
    return s;
}

}  // namespace

// ============================================================ the bank

std::vector<std::shared_ptr<const engine::AudioClip>> MakeClips() {
    return {
        Finish(kPick, MakePick(), 4),         Finish(kLand, MakeLand(), 6),
        Finish(kPop, MakePop(), 4),           Finish(kCash, MakeCash(), 2),
        Finish(kArmed, MakeArmed(), 2),       Finish(kHammer, MakeHammer(), 2),
        Finish(kPlusOne, MakePlusOne(), 2),   Finish(kNoMoney, MakeNoMoney(), 1),
        Finish(kShuffle, MakeShuffle(), 1),   Finish(kFanfare, MakeFanfare(), 1),
        Finish(kFail, MakeFail(), 1),         Finish(kClick, MakeClick(), 3),
    };
}

const std::vector<std::shared_ptr<const engine::AudioClip>>& Clips() {
    static const std::vector<std::shared_ptr<const engine::AudioClip>> clips = MakeClips();
    return clips;
}

void RegisterAll() {
    engine::AudioService& audio = engine::Audio::Service();
    for (const auto& clip : Clips()) audio.Register(clip);
}

float PickPitch(int cells) {
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    const int step = std::clamp(cells, 1, 15) - 1;  // 15 cells: two octaves up
    const int semitones = 12 * (step / 7) + kScale[step % 7];
    return static_cast<float>(std::pow(2.0, semitones / 12.0));
}

float PopPitch(int newValue) {
    return std::clamp(static_cast<float>(std::pow(2.0, (newValue - 2) * 2 / 12.0)), 0.7f, 2.0f);
}

}  // namespace sound_bank
