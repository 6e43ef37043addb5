#include "board/CoinFace.h"

#include <algorithm>
#include <cmath>

namespace coin_face {

namespace {
/// One sRGB channel (0..1) in linear light.
float Linear(float c) {
    c = std::clamp(std::isfinite(c) ? c : 0.0f, 0.0f, 1.0f);
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float RelativeLuminance(engine::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(engine::Color a, engine::Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color DigitInk(engine::Color face) {
    return ContrastRatio(face, kLightInk) >= ContrastRatio(face, kDarkInk) ? kLightInk : kDarkInk;
}

}  // namespace coin_face
