// UiChanges: where the HUD's picture changed since the frame on screen.
//
// The ImGui draw data are cut into tiles of the window: each tile keeps a hash
// of every triangle that touches it, in drawing order, with its vertices,
// texture and clip rectangle. Equal hashes mean the same triangles drawn in the
// same order over the tile, so the same pixels; the tiles whose hashes differ
// from those of the frame last presented are where the HUD changed.
#pragma once

#include <cstdint>
#include <vector>

#include "app/window/pixel_region.h"

struct ImDrawData;

namespace window {

class UiChanges {
public:
    static constexpr int kTile = 32;  // pixels a side

    /// Hashes this frame's HUD into its tiles; the changed ones (GL pixels)
    /// against the frame last presented, or the whole frame when that is
    /// unknown or of another size.
    PixelRegion Find(const ImDrawData* ui, int width, int height);
    /// The frame hashed last is on screen.
    void Shown();
    /// The screen's HUD is no longer known: the next Find gives the whole frame.
    void Forget() { shownValid_ = false; }

private:
    std::vector<std::uint64_t> next_, shown_;
    int cols_ = 0, rows_ = 0, width_ = 0, height_ = 0;
    int shownWidth_ = 0, shownHeight_ = 0;
    bool shownValid_ = false;
};

/// Draws the HUD only inside `boxes` (GL pixels): each command's clip
/// rectangle cut down to each box in turn.
void RenderUiIn(ImDrawData* ui, const PixelRegion& boxes, int height);

}  // namespace window
