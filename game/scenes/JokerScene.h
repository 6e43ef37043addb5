// Booster part of the game scene: the hammer and plus-one buttons with their
// price, looks, cross buttons and flying pictures, the shuffle button, and the
// managers behind them (JokerManager, ShuffleManager, Helper).
//
// They sit in the lower row of the playing screen's bottom reserve
// (hud::kBottomReserve), below the merge button: the hammer at the left, the
// shuffle button in the middle, the plus-one at the right.
#pragma once

namespace jokers {

/// Object names scripts and the window use.
inline constexpr const char* kHammerJokerName = "HammerJoker";
inline constexpr const char* kPlusOneJokerName = "PlusOneJoker";
inline constexpr const char* kHammerJokerCrossName = "HammerJokerCross";
inline constexpr const char* kPlusOneJokerCrossName = "PlusOneJokerCross";
inline constexpr const char* kShuffleButtonName = "ShuffleButton";
inline constexpr const char* kHammerPictureName = "HammerJokerPicture";
inline constexpr const char* kPlusOnePictureName = "PlusOneJokerPicture";

/// Builds the booster objects of the game scene (called by the game scene builder).
void BuildJokerObjects();

/// Adds the dump keys `joker` ({"armed": "hammer"|"plusOne"|null, "usable"}),
/// `shuffleButton` (shown) and `hint` (cells whose coins pulse as a hint, as
/// [row,col] pairs) to the script language.
void RegisterJokerScript();

}  // namespace jokers
