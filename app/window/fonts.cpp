/*
 * Bakes one bold typeface at two sizes into the current ImGui context's atlas, or registers the
 * built-in font for both, so an ImGui context must already exist.
 */
#include "app/window/fonts.h"

#include <cstdio>

#include <imgui.h>

#include "engine/storage/log.h"

namespace window {

namespace {
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

Fonts LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    Fonts f;
    // Opened only to test readability, since ImGui may assert on a missing file.
    if (std::FILE* probe = std::fopen(kDejaVuBold, "rb")) {
        std::fclose(probe);
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        f.small = io.Fonts->AddFontFromFileTTF(kDejaVuBold, Fonts::kSmallPx, &cfg, io.Fonts->GetGlyphRangesDefault());
        if (f.small) f.large = io.Fonts->AddFontFromFileTTF(kDejaVuBold, Fonts::kLargePx, &cfg);
        f.dejavu = f.small && f.large;
    }
    if (!f.dejavu) {
        engine::Debug::LogWarning(std::string("Font ") + kDejaVuBold +
                                  " could not be loaded; texts use ImGui's built-in font");
        // Drops a small font that loaded before the large one failed; both pointers are then
        // reassigned.
        io.Fonts->Clear();
        ImFontConfig cfg;
        cfg.SizePixels = 13;
        f.small = io.Fonts->AddFontDefault(&cfg);
        f.large = f.small;
    }
    io.FontDefault = f.small;
    return f;
}

}  // namespace window
