// The game scene (build index 1, "GameScene"): each subsystem adds its
// objects through one Build…Objects() call in BuildGameScene().
#pragma once

/// Creates the objects of the game scene in the current runtime.
void BuildGameScene();
