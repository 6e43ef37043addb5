// PlusOneJoker: the booster that raises every coin of one cell by one value.
#pragma once

#include "goals/JokerBase.h"

class PlusOneJoker : public JokerBase {
public:
    /// Every coin of the cell takes the next value; board input opens, the stuck
    /// check runs, the board snapshot is saved, jokers become usable again and
    /// the booster use (type 1) is reported.
    void Function(GridCell* gridCell) override;
};
