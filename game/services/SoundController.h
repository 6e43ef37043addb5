// SoundController: plays the game's effects while the player has sound on
// (Settings.Sounds through live_record::SoundsOn, read on every call, as the
// vibration switch is), and keeps the audio service's master switch on the
// same setting.
//
// At creation it registers the effects of the SoundBank with the audio
// service. Every frame it mirrors Settings.Sounds into the master switch, so a
// change from anywhere (the settings panel's "Audio" toggle, a reset, a loaded
// save) is heard within a frame; SetSounds() applies it at once. Requests are
// dropped silently when sound is off, no save record is loaded, or the scene
// has no SoundController.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/scene/component.h"

class SoundController : public engine::Component {
public:
    static inline SoundController* Instance = nullptr;
    /// Raised with the new value whenever the sound setting changes (the buttons
    /// that show it listen; each removes its listener when destroyed). Lives for
    /// the process; ResetGameStatics() drops every listener.
    static inline engine::Event<bool> SoundsChanged;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Plays `effect` (a sound_bank name) when sound is on.
    static void Play(const std::string& effect, float volume = 1, float pitch = 1);

    /// True when the loaded settings have sound on.
    static bool SoundsOn();
    /// The one setter of the sound setting: writes Settings.Sounds (saved with the
    /// record), switches the audio service at once and tells the buttons.
    static void SetSounds(bool on);

private:
    /// Mirrors the setting into the audio service; raises SoundsChanged on a change.
    void Apply();
    bool _applied = false;  // the value last given to the audio service
};
