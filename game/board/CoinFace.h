// CoinFace: what a coin's face shows its value in. The digits take whichever of two
// inks, light or dark, stands out more from the face's colour, by the contrast
// ratio of relative luminances (sRGB, as the WCAG define them), so a light face
// (yellow, cyan, green) carries dark digits and a dark one light digits.
#pragma once

#include "engine/core/math.h"

namespace coin_face {

/// The light ink of the digits.
inline constexpr engine::Color kLightInk{1, 1, 1, 1};
/// The dark ink of the digits.
inline constexpr engine::Color kDarkInk{0.10f, 0.10f, 0.14f, 1};
/// The least contrast the digits keep on every face of the palette.
inline constexpr float kMinContrast = 3.0f;

/// Relative luminance (0 black .. 1 white) of an sRGB colour (alpha ignored).
float RelativeLuminance(engine::Color c);
/// Contrast ratio (1 .. 21) of two colours: (lighter + 0.05) / (darker + 0.05).
float ContrastRatio(engine::Color a, engine::Color b);
/// The ink of the digits on a face of colour `face`: the one of higher contrast.
engine::Color DigitInk(engine::Color face);

}  // namespace coin_face
