// Goals part of the game scene: the tutorial and the booster row.
//
// Tutorial: the tutorial canvas with the two captions, the dark overlays, the hand
// and its waypoints, and TutorialManager. The hand's waypoints are UI points kept
// over the authored tutorial cells of the first board (and over the merge button)
// every frame while the tutorial runs, so they follow the camera and the screen size.
//
// Booster row: the hammer and plus-one buttons with their price, looks, cross
// buttons and flying pictures, the shuffle button, and the managers behind them
// (JokerManager, ShuffleManager, Helper), and the undo button with UndoManager.
// They sit in the HUD's booster row (ui::HudSlot::Boosters), below the merge row:
// the hammer at the left, the undo button in the middle, the plus-one at the right,
// each booster with its cancel cross at its outer side; the shuffle button is in
// the merge row, right of the merge button.
#pragma once

namespace goals {

inline constexpr const char* kTutorialCanvasName = "TutorialCanvas";
inline constexpr const char* kStackCaptionText = "Select and drag the same coins";
inline constexpr const char* kMergeCaptionText = "Click to merge";  // "Tap to merge" after a finger's press
inline constexpr const char* kTutorialDoneText = "Well done! Now meet the goals";

/// Object names of the booster row scripts and the window use.
inline constexpr const char* kHammerJokerName = "HammerJoker";
inline constexpr const char* kPlusOneJokerName = "PlusOneJoker";
inline constexpr const char* kHammerJokerCrossName = "HammerJokerCross";
/// The line that says why a booster did nothing.
inline constexpr const char* kJokerMessageName = "JokerMessage";
inline constexpr const char* kPlusOneJokerCrossName = "PlusOneJokerCross";
inline constexpr const char* kShuffleButtonName = "ShuffleButton";
inline constexpr const char* kHammerPictureName = "HammerJokerPicture";
inline constexpr const char* kPlusOnePictureName = "PlusOneJokerPicture";
/// The undo button, in the middle of the booster row.
inline constexpr const char* kUndoButtonName = "UndoButton";

/// Builds the tutorial objects of the game scene (called by the game scene builder).
void BuildTutorialObjects();
/// Builds the booster row of the game scene (called by the game scene builder).
void BuildJokerObjects();

/// Adds the goals commands (`set money N`, `set target-index N`) and dump keys
/// (`money`, `moneyText`, `targetIndex`, `targets`, `stageComplete`, `popup`,
/// `tutorial` {done, step, caption, hand}, `joker` {"armed": "hammer"|"plusOne"|null,
/// "usable"}, `shuffleButton` (shown), `undo` {"available"}, `hint` (cells whose coins pulse as a hint, as
/// [row,col] pairs)) to the script language.
void RegisterGoalsScript();

/// Whether the save record says the tutorial is done (false without a record).
bool TutorialDone();

}  // namespace goals
