// PlayerController: the player hook. Writes one development-log line per
// state callback and per scene reset; its input handler does nothing yet.
#pragma once

#include "core/SceneResetController.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

class PlayerController : public SceneResetController {
public:
    void OnSceneReset() override;
    void OnStateChangeMainMenuCallback() override;
    void OnStateChangePlayingCallback() override;
    void OnStateChangeLevelCompleteCallback() override;
    void OnStateChangeLevelFailCallback() override;
    void OnStateChangeTutorial() override;
    void OnStateChangePauseCallback() override;
    void OnStateChangeSceneEnding() override;
    void OnStateChangeSceneIntro() override;

    /// Touch input while PLAYING (screen pixels); does nothing.
    void InputInterpreter(engine::Vec3 inputInitialPosition, engine::Vec3 inputPreviousPosition,
                          engine::Vec3 inputCurrentposition, engine::TouchPhase touchPhase);
};
