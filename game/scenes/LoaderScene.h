// The loader scene (build index 0): where the game starts. Until the remote
// configuration lands it moves on to the game scene at once.
#pragma once

/// Creates the objects of the loader scene in the current runtime.
void BuildLoaderScene();
