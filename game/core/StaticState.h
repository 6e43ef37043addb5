// Class-level state of the game (singletons' Instance fields aside) is reset
// in one place, so that tests and a scene reload start from known values.
#pragma once

/// Resets every class-level flag and registry of the game to its start value.
/// Each subsystem adds its own lines in StaticState.cpp.
void ResetGameStatics();
