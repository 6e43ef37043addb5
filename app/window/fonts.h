// Fonts of the window: DejaVu Sans Bold baked into ImGui's atlas at two sizes
// (small text stays crisp, large text and the coin faces stay sharp).
#pragma once

struct ImFont;

namespace window {

struct Fonts {
    ImFont* small = nullptr;  // baked at kSmallPx
    ImFont* large = nullptr;  // baked at kLargePx
    bool dejavu = false;      // false: ImGui's own font (DejaVu was missing)
    static constexpr float kSmallPx = 24;
    static constexpr float kLargePx = 64;
    /// The baked font that best serves text of `px` pixels.
    ImFont* For(float px) const { return px <= kSmallPx * 1.25f ? small : large; }
};

/// Adds the fonts to the current ImGui context's atlas (before the atlas is
/// built). Falls back to ImGui's built-in font, with a log line, when the
/// DejaVu file is missing or unreadable.
Fonts LoadFonts();

}  // namespace window
