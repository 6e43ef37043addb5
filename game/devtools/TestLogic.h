// TestLogic: development-build debug keys; every listed key pressed this frame
// acts, in this order: R reset the scene, N next level (LevelManager), then
// F LEVEL_FAIL, W LEVEL_COMPLETE, P PAUSE, I SCENE_INTRO, E SCENE_ENDING,
// T TUTORIAL through GameStateManager.
#pragma once

#include "engine/scene/component.h"

class TestLogic : public engine::Component {
public:
    void Update() override;
};
