// The audio service and the device mixer: plays are recorded with their frame,
// volume and pitch and handed to the output; the master switch drops plays and
// silences the output; a dump sees each play once. The mixer resamples by
// pitch, caps the voices of a clip, and its limiter keeps any pile-up of
// effects off full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <thread>

#include "engine/loop/runtime.h"
#include "engine/services/audio.h"
#include "engine/services/audio_mixer.h"
#include "engine/storage/log.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;

// The step of the wave is fixed at 48000 samples a second while the count uses the clip's own
// sampleRate, so the tone is 440 Hz when the two agree; 0.1 s then gives 4800 samples.
std::shared_ptr<const AudioClip> Sine(const std::string& name, double seconds, float amp, int maxVoices = 4) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->maxVoices = maxVoices;
    const int n = static_cast<int>(seconds * c->sampleRate);
    for (int i = 0; i < n; ++i) c->samples.push_back(amp * static_cast<float>(std::sin(2 * 3.14159265 * 440 * i / 48000.0)));
    return c;
}

// Keeps only the name and pitch of a start, in call order, and drops the volume; volumes are
// checked on the service's own record instead.
struct FakeOutput : engine::IAudioOutput {
    std::vector<std::pair<std::string, float>> started;  // name, pitch
    int stops = 0;
    void Start(std::shared_ptr<const AudioClip> clip, float, float pitch) override {
        started.emplace_back(clip->name, pitch);
    }
    void StopAll() override { ++stops; }
    std::string Name() const override { return "fake device"; }
};

class AudioServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        // The log is emptied so that a test counting lines sees only its own.
        engine::Debug::ClearLines();
        audio().Register(Sine("beep", 0.1, 0.5f));
        audio().SetOutput(output);
    }
    void TearDown() override { engine::Debug::SetEcho(true); }
    engine::AudioService& audio() { return engine::Audio::Service(); }
    // googletest builds a new fixture for each test, so the runtime is new too; the exact play
    // counts below need a record that starts empty.
    engine::Runtime rt;
    std::shared_ptr<FakeOutput> output = std::make_shared<FakeOutput>();
};

TEST_F(AudioServiceTest, PlaysAreRecordedWithFrameVolumeAndPitchAndReachTheOutput) {
    // Two frames run before the first play, which is why its record carries frame 2.
    rt.Frame(1 / 30.0f);
    rt.Frame(1 / 30.0f);
    engine::Audio::Play("beep", 0.5f, 1.5f);
    engine::Audio::Play("beep", 7.0f, NAN);  // clamped to full volume, pitch 1
    engine::Audio::Play("beep", -1.0f, 100.0f);
    const auto& played = audio().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].effect, "beep");
    EXPECT_EQ(played[0].frame, 2);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(played[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(played[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[2].volume, 0.0f);
    EXPECT_FLOAT_EQ(played[2].pitch, 4.0f);
    // The play clamped to volume 0 is still handed to the output: three plays, three starts.
    ASSERT_EQ(output->started.size(), 3u);
    EXPECT_FLOAT_EQ(output->started[0].second, 1.5f);
    EXPECT_EQ(audio().DeviceName(), std::optional<std::string>("fake device"));
    audio().SetOutput(nullptr);
    EXPECT_EQ(audio().DeviceName(), std::nullopt);
}

TEST_F(AudioServiceTest, TheMasterSwitchDropsPlaysAndSilencesTheOutput) {
    // Switching off stops the output once; the last check shows that switching on again adds no
    // second stop.
    engine::Audio::SetEnabled(false);
    EXPECT_EQ(output->stops, 1);
    engine::Audio::Play("beep");
    EXPECT_TRUE(audio().Played().empty());
    EXPECT_TRUE(output->started.empty());
    engine::Audio::SetEnabled(true);
    engine::Audio::Play("beep");
    // The count is 1, not 2: a play dropped while the switch was off is not kept for later.
    EXPECT_EQ(engine::Audio::Count("beep"), 1);
    EXPECT_EQ(output->stops, 1);
}

TEST_F(AudioServiceTest, AnUnknownEffectIsLoggedOnceAndNotRecorded) {
    engine::Audio::Play("nope");
    engine::Audio::Play("nope");
    EXPECT_TRUE(audio().Played().empty());
    EXPECT_EQ(engine::Debug::Count("Audio: no effect named \"nope\"; it is not played"), 1);
}

TEST_F(AudioServiceTest, EachPlayIsUnshownUntilMarkedEvenPastTheRecordLimit) {
    engine::Audio::Play("beep", 1, 1);
    EXPECT_EQ(audio().Unshown().size(), 1u);
    EXPECT_EQ(audio().Unshown().size(), 1u);  // looking does not mark
    audio().MarkShown();
    EXPECT_TRUE(audio().Unshown().empty());
    // With the one play already marked, this makes kMaxRecorded + 6 plays in all, so the record is
    // full and the marked one has been pushed out. Everything left in it is unshown.
    for (size_t i = 0; i < engine::AudioService::kMaxRecorded + 5; ++i) engine::Audio::Play("beep", 1, 2);
    EXPECT_EQ(audio().Played().size(), engine::AudioService::kMaxRecorded);
    EXPECT_EQ(audio().Unshown().size(), engine::AudioService::kMaxRecorded);
    audio().MarkShown();
    // The record is already full here, so its length does not change. Pitch 3 tells this play from
    // the earlier ones at 2 and shows that the newest is the one reported.
    engine::Audio::Play("beep", 1, 3);
    ASSERT_EQ(audio().Unshown().size(), 1u);
    EXPECT_FLOAT_EQ(audio().Unshown()[0].pitch, 3.0f);
}

// ---- the mixer

std::vector<float> MixFor(AudioMixer& m, int samples) {
    // Mixes in blocks of 512 as a device would ask for them, with a shorter last block: 48000
    // samples are 93 full blocks and one of 384.
    std::vector<float> out(static_cast<size_t>(samples));
    for (int at = 0; at < samples; at += 512) m.Mix(out.data() + at, std::min(512, samples - at));
    return out;
}
// Covers samples from up to but not including to; an empty range gives 0 instead of dividing by
// zero.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(e / static_cast<double>(to - from)) : 0.0;
}
// The index is unsigned, so it is tested before it is lowered and the loop ends after index 0. A
// result of 0 also stands for complete silence.
size_t LastSound(const std::vector<float>& s) {
    for (size_t i = s.size(); i-- > 0;)
        if (std::fabs(s[i]) > 1e-6f) return i;
    return 0;
}

TEST(AudioMixer, AVoiceSoundsForItsLengthOverPitch) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioMixer m;
        m.Start(Sine("a", 0.1, 0.5f), 1.0f, pitch);
        const auto out = MixFor(m, 48000);
        // Pitch 0.5 should last 9600 samples and pitch 2 only 2400. The mix is 48000 long, so each
        // voice has ended by the time the voices are counted.
        const double expected = 4800.0 / pitch;
        EXPECT_NEAR(static_cast<double>(LastSound(out)), expected, 60.0) << pitch;
        // The first 2000 samples lie inside even the shortest voice, and a steady sine of
        // amplitude 0.5 has an RMS near 0.35, well over this bound.
        EXPECT_GT(Rms(out, 0, 2000), 0.1) << pitch;
        EXPECT_EQ(m.VoiceCount(), 0);
    }
}

TEST(AudioMixer, ManyLoudVoicesAtOnceNeverReachFullScale) {
    AudioMixer m;
    // A cap of 100 keeps the clip's own limit out of play for the 40 starts, leaving kMaxVoices as
    // the bound.
    const auto loud = Sine("loud", 0.5, 1.0f, 100);
    for (int i = 0; i < 40; ++i) m.Start(loud, 1.0f, 1.0f);  // more than kMaxVoices, in phase
    const auto out = MixFor(m, 24000);
    float peak = 0;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, AudioMixer::kCeiling);
    EXPECT_GT(peak, 0.8f);  // loud, but held under the ceiling
    std::vector<std::int16_t> pcm(4800);
    // A second mixer is needed because the 24000 samples mixed above use up the whole half-second
    // clip. This one checks the 16-bit form of Mix in a single call; 32000 is about 0.98 of full
    // scale.
    AudioMixer m2;
    for (int i = 0; i < 40; ++i) m2.Start(loud, 1.0f, 1.0f);
    m2.Mix(pcm.data(), static_cast<int>(pcm.size()));
    for (std::int16_t v : pcm) ASSERT_LT(std::abs(static_cast<int>(v)), 32000);
}

TEST(AudioMixer, AClipSoundsAtMostItsVoiceCapAndStopAllSilences) {
    AudioMixer m;
    const auto capped = Sine("tick", 0.5, 0.1f, 3);
    for (int i = 0; i < 10; ++i) m.Start(capped, 1.0f, 1.0f);
    std::vector<float> out(256);
    m.Mix(out.data(), 256);
    EXPECT_EQ(m.VoiceCount(), 3);
    m.StopAll();
    // The buffer still holds the sound of the first mix, so an RMS of exactly 0 also shows that
    // Mix overwrites the buffer and does not add to it.
    m.Mix(out.data(), 256);
    EXPECT_EQ(m.VoiceCount(), 0);
    EXPECT_EQ(Rms(out, 0, out.size()), 0.0);
}

TEST(AudioMixer, StartsFromTheMainThreadMeetTheAudioThreadSafely) {
    // Starts and stops race the audio thread's mixing. Every buffer it mixes
    // stays under the ceiling with no more voices than the clip's cap, and the
    // mixer is whole afterwards: a stop silences it and a start sounds.
    AudioMixer m;
    const auto clip = Sine("t", 0.01, 0.3f, 8);
    std::atomic<bool> done{false};
    std::atomic<int> mixes{0};
    int peak = 0;
    int mostVoices = 0;
    std::thread audioThread([&] {
        std::vector<std::int16_t> buf(256);
        do {
            m.Mix(buf.data(), 256);
            for (std::int16_t v : buf) peak = std::max(peak, std::abs(static_cast<int>(v)));
            mostVoices = std::max(mostVoices, m.VoiceCount());
            ++mixes;
        } while (!done);
    });
    // Twenty rounds of a stop and a thousand starts, each racing the mixing;
    // a round ends once the audio thread has mixed twice more, so that every
    // round's requests meet a Mix however the threads are scheduled.
    for (int round = 0; round < 20; ++round) {
        m.StopAll();
        for (int i = 0; i < 1000; ++i) m.Start(clip, 1.0f, 1.0f + static_cast<float>(i % 3));
        const int seen = mixes;
        while (mixes < seen + 2) std::this_thread::yield();
    }
    done = true;
    audioThread.join();
    EXPECT_GT(peak, 0);  // the starts reached the audio thread
    EXPECT_GE(mostVoices, 1);
    EXPECT_LE(peak, static_cast<int>(AudioMixer::kCeiling * 32767.0f) + 1);
    EXPECT_LE(mostVoices, 8);

    std::vector<float> out(256);
    m.StopAll();
    m.Mix(out.data(), 256);
    EXPECT_EQ(m.VoiceCount(), 0);
    EXPECT_EQ(Rms(out, 0, out.size()), 0.0);
    m.Start(clip, 1.0f, 1.0f);
    m.Mix(out.data(), 256);
    EXPECT_EQ(m.VoiceCount(), 1);
    EXPECT_GT(Rms(out, 0, out.size()), 0.01);
}

}  // namespace
