/*
 * Passes static sound requests to the audio service through the one live controller. Awake
 * registers the effects, and Apply, run on each frame, request and setting change, keeps the
 * service's switch equal to the saved setting.
 */
#include "services/SoundController.h"

#include "engine/services/audio.h"
#include "persistence/LiveRecord.h"
#include "services/SoundBank.h"

void SoundController::Awake() {
    Instance = this;
    sound_bank::RegisterAll();
    _applied = engine::Audio::Enabled();
    Apply();
}

void SoundController::Update() { Apply(); }

void SoundController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool SoundController::SoundsOn() { return live_record::SoundsOn(); }

void SoundController::Play(const std::string& effect, float volume, float pitch) {
    if (!Instance || !SoundsOn()) return;
    Instance->Apply();  // the record may have come in since the last frame
    engine::Audio::Play(effect, volume, pitch);
}

void SoundController::SetSounds(bool on) {
    live_record::SetSounds(on);
    if (Instance) Instance->Apply();
}

void SoundController::Apply() {
    const bool on = SoundsOn();
    engine::Audio::SetEnabled(on);
    if (on == _applied) return;
    // Stored before the event is raised, so a listener that calls Play or SetSounds re-enters
    // Apply without announcing the same change twice.
    _applied = on;
    SoundsChanged.Invoke(on);
}
