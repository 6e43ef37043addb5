// Sound: making the game's effects (once per process, at the first game scene),
// and one device buffer (512 samples, about 11 ms at 48 kHz) mixed on the audio
// thread after 24 voices of eleven effects were asked for (each effect's voice cap
// keeps some of them out, as in play).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/services/audio_mixer.h"
#include "services/SoundBank.h"

static void BM_SoundBankMakesEveryEffect(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sound_bank::MakeClips());
}
BENCHMARK(BM_SoundBankMakesEveryEffect)->Unit(benchmark::kMillisecond);

static void BM_MixerBufferWithEveryVoice(benchmark::State& state) {
    const auto& clips = sound_bank::Clips();
    engine::AudioMixer mixer;
    std::vector<std::int16_t> buffer(512);
    for (auto _ : state) {
        state.PauseTiming();
        mixer.StopAll();
        mixer.Mix(buffer.data(), 1);
        for (int v = 0; v < engine::AudioMixer::kMaxVoices; ++v) mixer.Start(clips[1 + v % 11], 1.0f, 1.0f + 0.05f * v);
        state.ResumeTiming();
        mixer.Mix(buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MixerBufferWithEveryVoice)->Unit(benchmark::kMicrosecond);
