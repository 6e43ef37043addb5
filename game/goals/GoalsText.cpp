#include "goals/GoalsText.h"

#include <cmath>
#include <cstdio>

namespace goals {

std::string FormatFixed(float v, int decimals) {
    if (!std::isfinite(v)) return "0";
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Round the decimal text, not the binary value: 0.15f is 0.1499999…, and the
    // counter should still say 0.2. A relative nudge of a few ulps does that.
    double x = static_cast<double>(v) * scale;
    double nudge = std::fabs(x) * 1e-7;
    double r = std::round(x + (x < 0 ? -nudge : nudge)) / scale;
    if (r == 0) r = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

}  // namespace goals
