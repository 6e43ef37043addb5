// Number texts of the goal bar and the money counter.
//
// Numbers are written with a fixed count of decimals and "." as the separator;
// halves round away from zero (2.5 -> "3", 0.25 -> "0.3"), the way the
// counters have always rounded.
#pragma once

#include <string>

namespace goals {

/// `v` with exactly `decimals` digits after the point (0 or 1 in the game).
std::string FormatFixed(float v, int decimals);

}  // namespace goals
