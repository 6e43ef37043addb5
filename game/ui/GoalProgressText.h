// GoalProgressText: the goal bar's progress line, "1 of 2 done": how many of the
// stage's targets (the goal bar's entries) are met. Rewritten only when the count
// changes, so an idle screen stays an unchanged frame.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace ui {

/// The line for `done` of `total` targets ("" without targets).
std::string GoalProgressLine(int done, int total);

class GoalProgressText : public engine::Component {
public:
    engine::Text* Text = nullptr;

    void Update() override;
    void LateUpdate() override { Update(); }

    /// Targets met and targets of the stage now shown by the goal bar.
    static void Count(int& done, int& total);
};

}  // namespace ui
