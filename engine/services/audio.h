// Audio: short sound effects by name, with a master switch, beside haptics.
//
// Sections: clips · the output · the service · static access.
//
// The game registers its effects as clips (mono float samples it made itself)
// and plays them by name with a volume and a pitch. The service records every
// play (effect, frame, volume, pitch) so that scripts and tests can see what
// would be heard; headless that record is all there is. A front end with a
// sound device sets an output (the window: SDL's audio device, app/window), and
// each play is handed to it as well. The service lives and is used on the main
// thread only; an output takes care of its own audio thread (see AudioMixer).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/loop/runtime.h"

namespace engine {

// ============================================================ clips

/// One effect: mono samples in -1..1 at `sampleRate` Hz.
struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;
    /// Voices of this clip that may sound at once; a further play replaces the oldest.
    int maxVoices = 4;
    /// Seconds of sound.
    double Duration() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

/// One play as the service recorded it.
struct AudioPlay {
    std::string effect;
    long frame = 0;     // Time::frameCount when it was asked for
    float volume = 1;   // 0..1
    float pitch = 1;    // playback speed: 2 is an octave up
};

// ============================================================ the output

/// Where plays are heard (a sound device). Called on the main thread.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    /// Starts one voice of `clip`; must return at once (never waits for the device).
    virtual void Start(std::shared_ptr<const AudioClip> clip, float volume, float pitch) = 0;
    /// Silences every voice at once.
    virtual void StopAll() = 0;
    /// The device's name as the player would know it.
    virtual std::string Name() const = 0;
};

// ============================================================ the service

class AudioService : public Subsystem {
public:
    /// Plays kept for Played(); older ones are dropped.
    static constexpr size_t kMaxRecorded = 1000;

    /// Adds or replaces an effect.
    void Register(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip(const std::string& effect) const;

    /// Plays `effect` when the master switch is on: recorded, then handed to the
    /// output. Volume is clamped to 0..1 and pitch to 0.25..4 (non-finite: 1).
    /// An effect never registered is dropped with one log line per name.
    void Play(const std::string& effect, float volume = 1, float pitch = 1);

    /// The master switch. Off: plays are neither recorded nor heard, and what
    /// sounds now stops at once.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    /// The output that plays are handed to (null: none, as headless).
    void SetOutput(std::shared_ptr<IAudioOutput> output) { output_ = std::move(output); }
    IAudioOutput* Output() const { return output_.get(); }
    /// The output's device name, or nothing without an output.
    std::optional<std::string> DeviceName() const;

    /// The most recent plays (at most kMaxRecorded), oldest first.
    const std::deque<AudioPlay>& Played() const { return played_; }
    /// Plays recorded since the last MarkShown() (the ones a dump has not shown yet).
    std::vector<AudioPlay> Unshown() const;
    void MarkShown() { shownUpTo_ = total_; }
    void ClearPlayed();

private:
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::set<std::string> unknownLogged_;
    std::shared_ptr<IAudioOutput> output_;
    bool enabled_ = true;
    std::deque<AudioPlay> played_;
    std::uint64_t total_ = 0;      // plays recorded ever (the newest has number total_ - 1)
    std::uint64_t shownUpTo_ = 0;  // plays numbered below this were shown
};

// ============================================================ static access

/// The current runtime's audio service.
struct Audio {
    static AudioService& Service();
    static void Play(const std::string& effect, float volume = 1, float pitch = 1) {
        Service().Play(effect, volume, pitch);
    }
    static bool Enabled() { return Service().Enabled(); }
    static void SetEnabled(bool on) { Service().SetEnabled(on); }
    /// Number of recorded plays of `effect`.
    static int Count(const std::string& effect);
};

}  // namespace engine
