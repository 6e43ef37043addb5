// UIManager: the four screens follow the game state; the HUD's level text,
// haptics and sound buttons and the buttons that rebuild the level.
//
// | state entered  | screens shown                 | haptic      | sound   |
// | MAIN_MENU      | main menu over playing screen | —           | —       |
// | PLAYING        | playing screen                | soft impact | —       |
// | LEVEL_COMPLETE | stage-complete screen         | success     | fanfare |
// | LEVEL_FAIL     | stage-fail screen             | failure     | fail    |
// Other states leave the screens as they are (the settings panels hide the
// playing screen themselves). Every change rewrites "Level N".
#pragma once

#include <string>

#include "core/GameStateDependency.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

class UIManager : public Corvane::GameStatesFactory::GameStateDependency {
public:
    engine::Object* MainMenuCanvas = nullptr;
    engine::Object* GamePlayCanvas = nullptr;
    engine::Object* StageCompleteCanvas = nullptr;
    engine::Object* StageFailCanvas = nullptr;
    engine::Text* LevelNumberText = nullptr;
    std::string _levelStaticText = "Level ";
    /// The header's second part: "Stage " and the target set being played, from 1.
    std::string _stageStaticText = "Stage ";
    /// The haptics button's pictures for vibration on / off.
    engine::Object* HapticOnImageGO = nullptr;
    engine::Object* HapticOffImageGO = nullptr;
    /// The sound button's pictures for sound on / off (they follow the setting
    /// wherever it is changed).
    engine::Object* SoundOnImageGO = nullptr;
    engine::Object* SoundOffImageGO = nullptr;

    void Start() override;
    void OnDestroy() override;

    void OnStateChangeCallback(GameStates state) override;
    /// The header's text for a level and a stage: "Level 3 · Stage 2".
    std::string HeaderText(int level, int stage) const;
    void OnStateChangeMainMenuCallback() override;
    void OnStateChangePlayingCallback() override;
    void OnStateChangeLevelCompleteCallback() override;
    void OnStateChangeLevelFailCallback() override;

    /// The reload button (and the end of the stage-complete sequence): a fresh stage of
    /// the current set — range, board snapshot and goal amounts are cleared, the level is
    /// rebuilt. Money, the target index and the tutorial flag stay.
    void OnReloadButtonClicked();
    /// The tester panel's reset: back to the first set with the start money.
    void MYOnReloadButtonClicked();
    /// Switches vibration and the button's picture.
    void OnHapticButtonClicked();
    /// Switches sound (SoundController::SetSounds); the picture follows.
    void OnSoundButtonClicked();
    /// Test buttons that force the end screens.
    void OnWinButtonClicked();
    void OnFailButtonClicked();

private:
    void DisableAllCanvases();
    void ShowHapticImages();
    void ShowSoundImages();
};
