// Play part of the game scene: the board input, the drag marker with its
// trigger and CoinController, the merge manager with the merge button and its
// inactive look, and the gameplay hub.
//
// Scene values (leash, back-cut distance, marker radius, layers) come from the
// board templates (BoardTemplates.h), where they are derived from the cell
// spacing and collider sizes.
#pragma once

namespace play {

/// Object names scripts and the window use.
inline constexpr const char* kMergeButtonName = "MergeButton";
inline constexpr const char* kNoMergeButtonName = "NoMergeButton";
inline constexpr const char* kDragMarkerName = "DragMarker";

/// Builds the play objects of the game scene (called by the game scene builder).
void BuildPlayObjects();

/// Adds the play commands (`cell`, `path`) and dump keys (`path`, `mergeList`,
/// `mergeButton`, `input`) to the script language.
void RegisterPlayScript();

}  // namespace play
