// StageCompleteController: the buttons of the stage-complete screen.
#pragma once

#include "engine/scene/component.h"

class StageCompleteController : public engine::Component {
public:
    /// The next button: the next level (number + 1, saved, built, PLAYING).
    void OnLevelCompleteNextButtonClicked();

private:
    void CollectButtonOnClick() {}
};
