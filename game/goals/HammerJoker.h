// HammerJoker: the booster that clears one cell; the column above falls in
// 0.3 s later.
#pragma once

#include "goals/JokerBase.h"

class HammerJoker : public JokerBase {
public:
    /// Empties the cell, starts the refill timer at 0.3 s, opens board input and
    /// reports the booster use (type 0).
    void Function(GridCell* gridCell) override;
};
