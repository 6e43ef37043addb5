// Tween eases: the curves, their names, and the eased value.
#include <cctype>
#include <cmath>
#include <string>

#include "engine/storage/log.h"
#include "engine/tween/tween_ease.h"
#include "engine/tween/tween_pool.h"

namespace engine::tween {

// ============================================================ eases

namespace {

// Position in this table is the numeric value of the Ease, so the order must follow the enum
// exactly: "OutBack" is entry 18 in both. A new ease goes at the same place in each.
constexpr std::string_view kEaseNames[] = {
    "Unset",     "Linear",     "InSine",      "OutSine",   "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
    "InExpo",    "OutExpo",    "InOutExpo",   "InBack",    "OutBack",    "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce", "OutBounce",  "InOutBounce"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Ease EaseFromName(std::string_view name) {
    // "Unset" is in the table too, so that name gives Ease::Unset without the warning.
    for (size_t i = 0; i < std::size(kEaseNames); ++i)
        if (EqualsNoCase(name, kEaseNames[i])) return static_cast<Ease>(i);
    Debug::LogWarning("Unknown ease \"" + std::string(name) + "\", using the default ease");
    return Ease::Unset;
}

float EaseValue(Ease e, float t) {
    // Negated because every comparison with NaN is false; `t <= 0` would let NaN through.
    if (!(t > 0)) t = 0;  // NaN reads as 0
    if (t > 1) t = 1;
    if (e == Ease::Unset) e = DefaultEase();
    return Evaluate(e, t);
}

}  // namespace engine::tween
