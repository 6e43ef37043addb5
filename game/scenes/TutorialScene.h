// Tutorial part of the game scene: the tutorial canvas with the two captions,
// the dark overlays, the hand and its waypoints, and TutorialManager.
//
// The hand's waypoints are UI points kept over the authored tutorial cells of
// the first board (and over the merge button) every frame while the tutorial
// runs, so they follow the camera and the screen size.
#pragma once

namespace tutorial {

inline constexpr const char* kTutorialCanvasName = "TutorialCanvas";
inline constexpr const char* kStackCaptionText = "Select and drag the same coins";
inline constexpr const char* kMergeCaptionText = "Click to merge";

/// Builds the tutorial objects of the game scene (called by the game scene builder).
void BuildTutorialObjects();

/// Adds the dump key `tutorial` ({done, step, caption, hand}) to the script language.
void RegisterTutorialScript();

}  // namespace tutorial
