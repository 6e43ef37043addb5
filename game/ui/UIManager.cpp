// UIManager: screens per state, level text, haptics and sound buttons, level rebuilds.
#include "ui/UIManager.h"

#include <string>

#include "board/MergeManager.h"
#include "core/GameStateManager.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "levels/LevelManager.h"
#include "persistence/MyGameData.h"
#include "services/EventController.h"
#include "services/EventManager.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"
#include "services/VibrationController.h"
#include "ui/MyUiManager.h"

namespace {

// Does nothing in a scene without a VibrationController.
void Haptic(HapticTypes type) {
    if (VibrationController::Instance) VibrationController::Instance->Haptic(type);
}

void SetActive(engine::Object* obj, bool on) {
    if (obj) obj->SetActive(on);
}

/// One of the two looks of an on/off button.
void ShowLook(engine::Object* onLook, engine::Object* offLook, bool on) {
    // Both pictures are set each time, so exactly one of the two shows whatever their earlier
    // state was.
    SetActive(onLook, on);
    SetActive(offLook, !on);
}

}  // namespace

void UIManager::Start() {
    GameStateDependency::Start();
    // Registered with this object as the owner, which is the key OnDestroy removes it by. The
    // lambda holds a raw this, so it must not outlive the manager.
    SoundController::SoundsChanged.AddListener([this](bool) { ShowSoundImages(); }, this);
    // The listener only hears later changes; the present setting has to be drawn once here.
    ShowSoundImages();
}

void UIManager::OnDestroy() {
    SoundController::SoundsChanged.RemoveListener(this);
    GameStateDependency::OnDestroy();
}

void UIManager::DisableAllCanvases() {
    // The state callbacks below start from this blank state, so each has to name only the screens
    // it shows. A canvas missing from this list would stay up over the next screen.
    SetActive(MainMenuCanvas, false);
    SetActive(GamePlayCanvas, false);
    SetActive(StageCompleteCanvas, false);
    SetActive(StageFailCanvas, false);
}

void UIManager::OnStateChangeCallback(GameStates /*state*/) {
    if (!LevelNumberText) return;
    // Without a level manager the header falls back to level 1.
    const int level = LevelManager::Instance ? LevelManager::Instance->_levelNumber : 1;
    // The target index counts from 0 and the header from 1: index 1 reads "Stage 2".
    LevelNumberText->text = HeaderText(level, live_record::CurrentTargetIndex() + 1);
}

std::string UIManager::HeaderText(int level, int stage) const {
    // The stage is the target set being played, counted from 1 ("Level 3 · Stage 2").
    return _levelStaticText + std::to_string(level) + " \u00b7 " + _stageStaticText + std::to_string(stage);
}

void UIManager::OnStateChangeMainMenuCallback() {
    DisableAllCanvases();
    SetActive(MainMenuCanvas, true);
    SetActive(GamePlayCanvas, true);
}

void UIManager::OnStateChangePlayingCallback() {
    DisableAllCanvases();
    SetActive(GamePlayCanvas, true);
    Haptic(HapticTypes::SoftImpact);
    // Vibration can also be switched by the settings panel's ToggleButton, which does not touch
    // these pictures, so they are brought up to date on entering PLAYING.
    ShowHapticImages();
    ShowSoundImages();
    if (EventManager::Instance) {
        // Sent on every entry into PLAYING, not once per level, and with the target index counted
        // from 0, one less than the stage in the header.
        EventManager::Instance->SendProgressionEvent(EventManager::ProgressionTypes::START,
                                                     live_record::CurrentTargetIndex());
    }
}

void UIManager::OnStateChangeLevelCompleteCallback() {
    DisableAllCanvases();
    SetActive(StageCompleteCanvas, true);
    Haptic(HapticTypes::Success);
    SoundController::Play(sound_bank::kFanfare, 0.8f);
}

void UIManager::OnStateChangeLevelFailCallback() {
    DisableAllCanvases();
    SetActive(StageFailCanvas, true);
    Haptic(HapticTypes::Failure);
    SoundController::Play(sound_bank::kFail, 0.7f);
}

void UIManager::ShowHapticImages() { ShowLook(HapticOnImageGO, HapticOffImageGO, live_record::VibrationOn()); }

void UIManager::OnHapticButtonClicked() {
    // The setting is written first because ShowHapticImages reads it back from the record.
    live_record::SetVibration(!live_record::VibrationOn());
    ShowHapticImages();
}

void UIManager::ShowSoundImages() { ShowLook(SoundOnImageGO, SoundOffImageGO, SoundController::SoundsOn()); }

void UIManager::OnSoundButtonClicked() {
    SoundController::SetSounds(!SoundController::SoundsOn());
    ShowSoundImages();
}

void UIManager::OnWinButtonClicked() {
    // Only requests the state; the screen, the haptic and the sound come from the state's
    // callback, as after a real win.
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeState(GameStates::LEVEL_COMPLETE);
}

void UIManager::OnFailButtonClicked() {
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeState(GameStates::LEVEL_FAIL);
}

void UIManager::OnReloadButtonClicked() {
    // The old range, board and goals are emptied before RetryLevel runs, so that the rebuild does
    // not find the previous stage's data in the record.
    if (MyGameData* data = live_record::Data()) {
        data->MaxCoinValueData = 0;
        data->MinCoinValueData = 0;
        data->GridData.clear();
        data->TargetCoinAmounts.clear();
    }
    // The merge candidates belong to the board being replaced, so they are dropped before the
    // rebuild too.
    if (MergeManager::Instance) MergeManager::Instance->_canMergeList.clear();
    if (MyUiManager::Instance) MyUiManager::Instance->MySettingsPanelSetActive(false);
    if (LevelManager::Instance) LevelManager::Instance->RetryLevel();
    if (JokerManager::Instance) {
        // Closes both jokers, whichever was in use, so that none stays armed on the new board.
        // Each pointer is checked because a scene may lack one of them.
        if (JokerManager::Instance->HammerJoker) JokerManager::Instance->HammerJoker->JokerCloseButton();
        if (JokerManager::Instance->PlusOneJoker) JokerManager::Instance->PlusOneJoker->JokerCloseButton();
    }
    if (EventController::Instance) {
        // Counted before the event is sent, so that this reset is already included when the event
        // goes out.
        EventController::Instance->IncreaseResetCount();
        EventController::Instance->LevelResetEvent();
    }
}

void UIManager::MYOnReloadButtonClicked() {
    if (LevelManager::Instance) LevelManager::Instance->RetryLevel();
    if (MyGameData* data = live_record::Data()) {
        data->GridData.clear();
        data->TargetCoinAmounts.clear();
        // Going back to the first target set is what sets this apart from OnReloadButtonClicked,
        // which keeps the index and the money.
        data->CurrentTargetIndex = 0;
        data->CurrentMoney =
            live_record::Hold(record_rules::Of("MyGameData", "CurrentMoney"), live_record::StartGameMoney());
    }
    // Called after the record has been given the start money, since the line above changes only
    // the stored amount.
    if (MoneyManager::Instance) MoneyManager::Instance->UpdateMoney();
    if (JokerManager::Instance) {
        JokerManager::Instance->CurrentJoker = nullptr;
        JokerManager::Instance->CurrentJokerDisabled();
        // A joker armed when the tester resets is cancelled too: otherwise the board's
        // next press would still go to it and no joker could be armed again.
        if (JokerManager::Instance->HammerJoker) JokerManager::Instance->HammerJoker->JokerCloseButton();
        if (JokerManager::Instance->PlusOneJoker) JokerManager::Instance->PlusOneJoker->JokerCloseButton();
    }
    if (MyUiManager::Instance) MyUiManager::Instance->MySettingsPanelSetActive(false);
}
