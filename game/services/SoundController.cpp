/*
 * Awake, Update, Play and SetSounds all go through Apply, which compares the saved setting with
 * _applied so that listeners are told of a change whoever made it.
 */
#include "services/SoundController.h"

#include "engine/services/audio.h"
#include "persistence/GlobalVariables.h"
#include "services/SoundBank.h"

void SoundController::Awake() {
    Instance = this;
    sound_bank::RegisterAll();
    _applied = engine::Audio::Enabled();
    Apply();
}

void SoundController::Update() { Apply(); }

void SoundController::OnDestroy() {
    // A newer controller may already hold Instance, and clearing it then would make Play drop its
    // requests.
    if (Instance == this) Instance = nullptr;
}

bool SoundController::SoundsOn() {
    const auto& data = GlobalVariables::GameData;
    return data && data->Settings && data->Settings->Sounds;
}

void SoundController::Play(const std::string& effect, float volume, float pitch) {
    if (!Instance || !SoundsOn()) return;
    Instance->Apply();  // the record may have come in since the last frame
    engine::Audio::Play(effect, volume, pitch);
}

void SoundController::SetSounds(bool on) {
    const auto& data = GlobalVariables::GameData;
    if (data && data->Settings) data->Settings->Sounds = on;
    if (Instance) Instance->Apply();
}

void SoundController::Apply() {
    const bool on = SoundsOn();
    engine::Audio::SetEnabled(on);
    if (on == _applied) return;
    // Updated before Invoke, so a listener that leads back into Apply finds no change and raises
    // nothing again.
    _applied = on;
    SoundsChanged.Invoke(on);
}
