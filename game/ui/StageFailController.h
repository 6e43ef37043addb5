// StageFailController: the buttons of the stage-fail screen.
#pragma once

#include "engine/scene/component.h"

class StageFailController : public engine::Component {
public:
    /// The retry button: the level again.
    void OnLevelFailRetryButtonClicked();
};
